/*
 * Decides whether a received update.cfg may be used, and puts that decision into words for the
 * log. The checks run in a fixed order and the first to fail sets the verdict, so Serial and
 * Expires are not judged until the signature has verified. The decision fills up on the way: keyId
 * and serial hold what was reached before the return. DescribeTrust reads those fields again, so
 * it needs the same evidence and acceptedSerial that the decision was made from.
 */
#include "trust/update_trust.h"

#include "trust/signature_line.h"
#include "trust/utc_date.h"

namespace trust {
namespace {

// One day of grace past the day named: a clock a day fast still installs.
constexpr std::int64_t kGraceDays = 1;

// Widens char by char, which is right for ASCII only; the key ids passed here are hex digits.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

bool ParseSerial(std::wstring_view text, std::uint64_t& serial) {
  // Eighteen digits stay below 10^18, which fits 64 bits, so the loop needs no overflow test.
  // Leading zeros count towards the 18.
  if (text.empty() || text.size() > 18) return false;
  std::uint64_t value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  // Refuses "0" and "000" alike. serial is written only on success, so a refused text leaves the
  // decision's serial at 0.
  if (value == 0) return false;
  serial = value;
  return true;
}

TrustDecision DecideUpdateCfgTrust(const UpdateCfgEvidence& evidence, const UpdateKeySet& keys,
                                   const SignatureVerifier& verifier, std::uint64_t acceptedSerial,
                                   std::int64_t todayUtcDays) {
  TrustDecision decision;
  // A new decision already carries kSignatureMissing, so it is returned as it is.
  if (!evidence.signatureReceived) return decision;
  SignatureLine line;
  if (!ParseSignatureLine(evidence.signature, line)) {
    decision.verdict = TrustVerdict::kSignatureMalformed;
    return decision;
  }
  // Set before the lookup, so that the message for an unknown key can name it.
  decision.keyId = line.keyId;
  const UpdateKey* key = keys.Find(line.keyId);
  if (key == nullptr) {
    decision.verdict = TrustVerdict::kUnknownKey;
    return decision;
  }
  if (!verifier.Verify(*key, evidence.cfgBytes, line.rs)) {
    decision.verdict = TrustVerdict::kBadSignature;
    return decision;
  }
  // From here on the file is the publisher's; what it says can be read.
  if (!ParseSerial(evidence.serial, decision.serial)) {
    decision.verdict = TrustVerdict::kSerialMissing;
    return decision;
  }
  if (decision.serial < acceptedSerial) {
    decision.verdict = TrustVerdict::kSerialLower;
    return decision;
  }
  if (!evidence.expires.empty()) {
    std::int64_t expires = 0;
    if (!ParseIsoDate(evidence.expires, expires)) {
      decision.verdict = TrustVerdict::kExpiresMalformed;
      return decision;
    }
    // With Expires on day 20000, days 20000 and 20001 still pass and day 20002 is refused.
    if (todayUtcDays > expires + kGraceDays) {
      decision.verdict = TrustVerdict::kExpired;
      return decision;
    }
  }
  decision.verdict = TrustVerdict::kAccepted;
  return decision;
}

std::wstring DescribeTrust(const TrustDecision& decision, const UpdateCfgEvidence& evidence,
                           std::uint64_t acceptedSerial) {
  const std::wstring key = Widen(decision.keyId);
  switch (decision.verdict) {
    case TrustVerdict::kAccepted:
      return L"update.cfg is signed by key " + key + L", Serial " + std::to_wstring(decision.serial);
    case TrustVerdict::kSignatureMissing:
      return L"update.cfg.sig is missing on the server";
    case TrustVerdict::kSignatureMalformed:
      return L"update.cfg.sig is no signature line (KEYID BASE64)";
    case TrustVerdict::kUnknownKey:
      return L"update.cfg.sig names a key this installer does not hold: " + key;
    case TrustVerdict::kBadSignature:
      return L"update.cfg does not match its signature by key " + key;
    case TrustVerdict::kSerialMissing:
      return L"update.cfg has no [Update] Serial that is a positive integer: " + std::wstring(evidence.serial);
    case TrustVerdict::kSerialLower:
      return L"update.cfg Serial " + std::to_wstring(decision.serial) + L" is lower than the " +
             std::to_wstring(acceptedSerial) + L" accepted on this machine";
    case TrustVerdict::kExpiresMalformed:
      return L"update.cfg [Update] Expires is no date (YYYY-MM-DD): " + std::wstring(evidence.expires);
    case TrustVerdict::kExpired:
      return L"update.cfg expired on " + std::wstring(evidence.expires);
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return std::wstring();
}

}  // namespace trust
