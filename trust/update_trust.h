// Whether update.cfg is the publisher's: the decision over the bytes
// received, taken before anything the file says is used. A build with keys
// takes update.cfg only with a valid signature by one of them (the key check
// is independent of TLS), with a Serial no lower than the highest this
// machine has accepted (no rollback to an older file), and before its
// Expires date (no freezing on an old file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trust/signature_verifier.h"
#include "trust/update_keys.h"

namespace trust {

// What the run has of update.cfg and its signature.
struct UpdateCfgEvidence {
  std::string_view cfgBytes;        // update.cfg, exactly as received
  bool signatureReceived = false;   // false: the server answered without update.cfg.sig
  std::string_view signature;       // update.cfg.sig as received
  std::wstring_view serial;         // [Update] Serial as read from cfgBytes
  std::wstring_view expires;        // [Update] Expires, "" when absent
};

enum class TrustVerdict {
  kAccepted,
  kSignatureMissing,    // the server has no update.cfg.sig
  kSignatureMalformed,  // update.cfg.sig is no signature line (signature_line.h)
  kUnknownKey,          // signed by a key the build does not hold
  kBadSignature,        // the signature does not match the bytes, or is another key's
  kSerialMissing,       // no Serial, or one that is no positive integer
  kSerialLower,         // lower than the Serial accepted on this machine before
  kExpiresMalformed,    // an Expires that is no date YYYY-MM-DD
  kExpired,             // past its Expires date, and past a day of grace
};

struct TrustDecision {
  TrustVerdict verdict = TrustVerdict::kSignatureMissing;
  std::string keyId;         // the key the signature names, once the line is read
  std::uint64_t serial = 0;  // update.cfg's Serial, once read
};

// The largest Serial taken: 18 digits, never near an overflow.
inline constexpr std::uint64_t kMaxSerial = 999999999999999999ull;

// The checks in this order: the signature (present, well formed, a known key,
// valid), then Serial against acceptedSerial (an equal one is the same file
// again, and is taken), then Expires against todayUtcDays (days since
// 1970-01-01): refused once today is more than one day past it, a day of
// grace for a clock that is wrong.
TrustDecision DecideUpdateCfgTrust(const UpdateCfgEvidence& evidence, const UpdateKeySet& keys,
                                   const SignatureVerifier& verifier, std::uint64_t acceptedSerial,
                                   std::int64_t todayUtcDays);

// A decimal Serial of 1 to kMaxSerial (white space around it already
// trimmed); false otherwise.
bool ParseSerial(std::wstring_view text, std::uint64_t& serial);

// What the log says of a decision, for example
// "update.cfg.sig names a key this installer does not hold: 0123456789abcdef".
std::wstring DescribeTrust(const TrustDecision& decision, const UpdateCfgEvidence& evidence,
                           std::uint64_t acceptedSerial);

}  // namespace trust
