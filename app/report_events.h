// m_vecReportEvents: the event codes of the install report, queued by all
// three threads and taken by the report at shutdown. Every access holds the
// lock, so no two threads touch the list at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sys/recoverable_mutex.h"

namespace app {

inline constexpr std::size_t kReportEventCap = 200;

// Codes that leave the program: stable, never renumbered.
inline constexpr char kEventAbandoned[] = "9100";          // the user gave up the installation
inline constexpr char kEventExtractionFailed[] = "9003";   // extraction failed without an error code
inline constexpr char kEventDigestMismatch[] = "9004";     // the package twice failed update.cfg's zip_sha256

class ReportEventList {
 public:
  // AddReportEvent: queued when force is true or while fewer than
  // kReportEventCap codes are queued; otherwise dropped (false).
  bool Add(const std::string& code, bool force);
  // The queued codes, in order; the list is empty afterwards.
  std::vector<std::string> TakeAll();
  std::size_t Size() const;

 private:
  mutable sys::RecoverableMutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace app
