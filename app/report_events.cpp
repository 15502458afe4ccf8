#include <mutex>

#include "app/report_events.h"

#include <utility>

namespace app {

const char* TrustRefusalEvent(trust::TrustVerdict verdict) {
  switch (verdict) {
    case trust::TrustVerdict::kAccepted:
      return "";
    case trust::TrustVerdict::kSignatureMissing:
      return kEventSignatureMissing;
    case trust::TrustVerdict::kSignatureMalformed:
      return kEventSignatureMalformed;
    case trust::TrustVerdict::kUnknownKey:
      return kEventUnknownKey;
    case trust::TrustVerdict::kBadSignature:
      return kEventBadSignature;
    case trust::TrustVerdict::kSerialMissing:
      return kEventSerialMissing;
    case trust::TrustVerdict::kSerialLower:
      return kEventSerialLower;
    case trust::TrustVerdict::kExpiresMalformed:
      return kEventExpiresMalformed;
    case trust::TrustVerdict::kExpired:
      return kEventExpired;
  }
  return "";
}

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
