// m_vecReportEvents: the event codes of the install report, queued by all
// three threads and taken by the report at shutdown. Every access holds the
// lock, so no two threads touch the list at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sys/recoverable_mutex.h"
#include "trust/update_trust.h"

namespace app {

inline constexpr std::size_t kReportEventCap = 200;

// Codes that leave the program: stable, never renumbered.
inline constexpr char kEventAbandoned[] = "9100";          // the user gave up the installation
inline constexpr char kEventExtractionFailed[] = "9003";   // extraction failed without an error code
inline constexpr char kEventDigestMismatch[] = "9004";     // the package twice failed update.cfg's zip_sha256
// update.cfg refused in a build with keys (trust/update_trust.h): one code a reason.
inline constexpr char kEventSignatureMissing[] = "9020";    // no update.cfg.sig on the server
inline constexpr char kEventSignatureMalformed[] = "9021";  // update.cfg.sig is no signature line
inline constexpr char kEventUnknownKey[] = "9022";          // signed by a key the build does not hold
inline constexpr char kEventBadSignature[] = "9023";        // the signature does not match update.cfg
inline constexpr char kEventSerialMissing[] = "9024";       // no Serial that is a positive integer
inline constexpr char kEventSerialLower[] = "9025";         // a Serial lower than one accepted before
inline constexpr char kEventExpiresMalformed[] = "9026";    // an Expires that is no date
inline constexpr char kEventExpired[] = "9027";             // past its Expires date
inline constexpr char kEventPackageDigestMissing[] = "9028";  // the signed update.cfg names no SHA-256 for the package

// The code of a refused update.cfg; "" for kAccepted.
const char* TrustRefusalEvent(trust::TrustVerdict verdict);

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
