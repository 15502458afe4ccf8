/*
 * Holds the mutex for the whole of each call, so in Add no other thread can slip in between the
 * size test and the append.
 */
#include <mutex>

#include "app/report_events.h"

#include <utility>

namespace app {

bool ReportEventList::Add(const std::string& code, bool force) {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  if (!force && events_.size() >= kReportEventCap) return false;
  events_.push_back(code);
  return true;
}

std::vector<std::string> ReportEventList::TakeAll() {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  // Codes added after the unlock wait for the next call.
  return std::exchange(events_, {});
}

std::size_t ReportEventList::Size() const {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  return events_.size();
}

}  // namespace app
