// Whether update.cfg is taken: one row per case, each signed for real. On
// Windows every row runs with the installer's CNG verifier as well as with
// OpenSSL's, so the two agree on every signature here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "trust/openssl_crypto.h"
#include "trust/signature_line.h"
#include "trust/update_trust.h"
#include "trust/utc_date.h"
#ifdef _WIN32
#include "trust/cng_verifier.h"
#endif

namespace {

using trust::TrustVerdict;

// A key pair as PEM text, for signing, next to the same public key in loaded form. The loaded key
// supplies the id written into signature lines and is what goes into the set of held keys.
struct Signer {
  trust::PemKeyPair pair;
  trust::UpdateKey key = {};
};

// Each call generates a new pair, so the signers of a test differ in key and id. The checks are
// EXPECT, so a failure is reported but the Signer is still returned.
Signer MakeSigner() {
  Signer signer;
  EXPECT_TRUE(trust::GenerateKeyPair(signer.pair));
  std::string error;
  EXPECT_TRUE(trust::LoadUpdateKey(signer.pair.publicPem, signer.key, error)) << error;
  return signer;
}

// The line `signer` writes for bytes, naming the key id given (its own by default).
std::string SignatureFile(const Signer& signer, const std::string& bytes, const char* keyId = nullptr) {
  std::string der;
  std::string error;
  trust::UpdateKey key = {};
  EXPECT_TRUE(trust::SignMessage(signer.pair.privatePem, bytes, der, key, error)) << error;
  // Only the id in the line changes with keyId; the signature itself still comes from the signer's
  // private key. That lets a stranger's signature be filed under the id of a held key.
  return trust::FormatSignatureLine(keyId ? keyId : signer.key.id, der);
}

// Both verifiers are handed out through their common interface, so the caller can run one table
// over each without knowing which it has.
std::vector<std::unique_ptr<trust::SignatureVerifier>> Verifiers() {
  std::vector<std::unique_ptr<trust::SignatureVerifier>> verifiers;
  verifiers.push_back(std::make_unique<trust::OpensslVerifier>());
#ifdef _WIN32
  verifiers.push_back(std::make_unique<trust::CngVerifier>());
#endif
  return verifiers;
}

TEST(UpdateTrustTest, Decisions) {
  const Signer current = MakeSigner();  // held by the build
  const Signer next = MakeSigner();     // held too: the key a rotation moves to
  const Signer stranger = MakeSigner(); // not held
  const trust::UpdateKey held[] = {current.key, next.key};
  // The count is written by hand and has to follow the length of held.
  const trust::UpdateKeySet keys{held, 2};

  const std::string cfg = "[Update]\r\nAppSize=3\r\nSerial=5\r\nExpires=2027-01-10\r\n";
  std::string tampered = cfg;
  // find returns the first '3' in the text, which is the AppSize digit. A '3' placed earlier in
  // cfg would move the change elsewhere. The length stays the same, so a single byte differs from
  // what was signed.
  tampered[cfg.find('3')] = '4';  // AppSize=4
  const std::string good = SignatureFile(current, cfg);
  // A day number rather than a date, so the rows can name days around the expiry by adding or
  // subtracting.
  const std::int64_t expires = trust::DaysFromCivil(2027, 1, 10);

  struct Case {
    const char* what;
    std::string bytes;
    // Tells a missing signature file from an empty one: with an empty signature, false expects
    // kSignatureMissing and true expects kSignatureMalformed.
    bool received;
    std::string signature;
    // Serial and Expires are passed beside the bytes, not parsed from them by the decision. A row
    // can therefore vary them while the signature over cfg stays valid.
    const wchar_t* serial;
    const wchar_t* expires;
    // The serial accepted earlier, as a lower bound that is itself allowed: with serial 5, the
    // values 4 and 5 pass and 6 gives kSerialLower.
    std::uint64_t accepted;
    // Day number of the current day. One day past Expires is still taken: expires + 1 is accepted,
    // expires + 2 is kExpired.
    std::int64_t today;
    TrustVerdict verdict;
  };
  // The rows also fix the order of the checks. The tampered text with serial 5 against an accepted
  // 9 fails twice over and must report kBadSignature, so a serial counts only once the signature
  // holds. An empty Expires means no expiry, while one that does not parse is refused instead of
  // being treated as absent.
  const Case cases[] = {
      {"good", cfg, true, good, L"5", L"2027-01-10", 0, expires - 5, TrustVerdict::kAccepted},
      {"the next key of a rotation", cfg, true, SignatureFile(next, cfg), L"5", L"", 0, expires,
       TrustVerdict::kAccepted},
      {"one byte changed", tampered, true, good, L"5", L"", 0, expires, TrustVerdict::kBadSignature},
      {"another key under a held key's id", cfg, true, SignatureFile(stranger, cfg, current.key.id), L"5", L"", 0,
       expires, TrustVerdict::kBadSignature},
      {"a key the build does not hold", cfg, true, SignatureFile(stranger, cfg), L"5", L"", 0, expires,
       TrustVerdict::kUnknownKey},
      {"the signature cut short", cfg, true, good.substr(0, good.size() - 9), L"5", L"", 0, expires,
       TrustVerdict::kSignatureMalformed},
      {"no line at all", cfg, true, "", L"5", L"", 0, expires, TrustVerdict::kSignatureMalformed},
      {"no update.cfg.sig on the server", cfg, false, "", L"5", L"", 0, expires, TrustVerdict::kSignatureMissing},
      {"a lower serial", cfg, true, good, L"5", L"", 6, expires, TrustVerdict::kSerialLower},
      {"the same serial again", cfg, true, good, L"5", L"", 5, expires, TrustVerdict::kAccepted},
      {"a higher serial", cfg, true, good, L"5", L"", 4, expires, TrustVerdict::kAccepted},
      {"no serial", cfg, true, good, L"", L"", 0, expires, TrustVerdict::kSerialMissing},
      {"serial zero", cfg, true, good, L"0", L"", 0, expires, TrustVerdict::kSerialMissing},
      {"a negative serial", cfg, true, good, L"-3", L"", 0, expires, TrustVerdict::kSerialMissing},
      {"a serial with letters", cfg, true, good, L"5a", L"", 0, expires, TrustVerdict::kSerialMissing},
      {"a serial of 19 digits", cfg, true, good, L"1000000000000000000", L"", 0, expires,
       TrustVerdict::kSerialMissing},
      {"a bad signature before a lower serial", tampered, true, good, L"5", L"", 9, expires,
       TrustVerdict::kBadSignature},
      {"on its Expires day", cfg, true, good, L"5", L"2027-01-10", 0, expires, TrustVerdict::kAccepted},
      {"the day of grace", cfg, true, good, L"5", L"2027-01-10", 0, expires + 1, TrustVerdict::kAccepted},
      {"expired", cfg, true, good, L"5", L"2027-01-10", 0, expires + 2, TrustVerdict::kExpired},
      {"no Expires, years later", cfg, true, good, L"5", L"", 0, expires + 3650, TrustVerdict::kAccepted},
      {"a month 13", cfg, true, good, L"5", L"2027-13-01", 0, expires, TrustVerdict::kExpiresMalformed},
      {"February 29 of a common year", cfg, true, good, L"5", L"2027-02-29", 0, expires,
       TrustVerdict::kExpiresMalformed},
      {"a two-digit year", cfg, true, good, L"5", L"27-01-10", 0, expires, TrustVerdict::kExpiresMalformed},
  };
  for (const auto& verifier : Verifiers()) {
    for (const Case& c : cases) {
      trust::UpdateCfgEvidence evidence;
      evidence.cfgBytes = c.bytes;
      evidence.signatureReceived = c.received;
      evidence.signature = c.signature;
      evidence.serial = c.serial;
      evidence.expires = c.expires;
      const trust::TrustDecision decision = trust::DecideUpdateCfgTrust(evidence, keys, *verifier, c.accepted, c.today);
      EXPECT_EQ(decision.verdict, c.verdict) << c.what << ": got " << static_cast<int>(decision.verdict);
      if (c.verdict == TrustVerdict::kAccepted) {
        // Every accepted row uses serial 5, so the number is fixed here. An accepted row with
        // another serial would need its own expected value.
        EXPECT_EQ(decision.serial, 5u) << c.what;
      }
    }
  }
}

// The signature is genuine and the serial valid, so the empty key set is the sole reason for
// refusal. It has to end in kUnknownKey, not in skipping the signature check.
TEST(UpdateTrustTest, WithoutKeysNothingIsTaken) {
  const Signer signer = MakeSigner();
  const std::string cfg = "[Update]\r\nSerial=1\r\n";
  trust::UpdateCfgEvidence evidence;
  evidence.cfgBytes = cfg;
  evidence.signatureReceived = true;
  const std::string line = SignatureFile(signer, cfg);
  evidence.signature = line;
  evidence.serial = L"1";
  const trust::OpensslVerifier verifier;
  EXPECT_EQ(trust::DecideUpdateCfgTrust(evidence, trust::UpdateKeySet{}, verifier, 0, 0).verdict,
            TrustVerdict::kUnknownKey);
}

TEST(UpdateTrustTest, LogTexts) {
  trust::TrustDecision decision;
  decision.keyId = "0123456789abcdef";
  decision.serial = 4;
  trust::UpdateCfgEvidence evidence;
  evidence.serial = L"4";
  evidence.expires = L"2026-12-31";
  struct Case {
    TrustVerdict verdict;
    const wchar_t* text;
  };
  // The texts depend on the verdict alone. Serial 4 and 2026-12-31 are well formed, yet they are
  // quoted in the messages for a missing serial and a malformed date: DescribeTrust formats what
  // it is given and does not judge it again.
  const Case cases[] = {
      {TrustVerdict::kAccepted, L"update.cfg is signed by key 0123456789abcdef, Serial 4"},
      {TrustVerdict::kSignatureMissing, L"update.cfg.sig is missing on the server"},
      {TrustVerdict::kSignatureMalformed, L"update.cfg.sig is no signature line (KEYID BASE64)"},
      {TrustVerdict::kUnknownKey, L"update.cfg.sig names a key this installer does not hold: 0123456789abcdef"},
      {TrustVerdict::kBadSignature, L"update.cfg does not match its signature by key 0123456789abcdef"},
      {TrustVerdict::kSerialMissing, L"update.cfg has no [Update] Serial that is a positive integer: 4"},
      {TrustVerdict::kSerialLower, L"update.cfg Serial 4 is lower than the 7 accepted on this machine"},
      {TrustVerdict::kExpiresMalformed, L"update.cfg [Update] Expires is no date (YYYY-MM-DD): 2026-12-31"},
      {TrustVerdict::kExpired, L"update.cfg expired on 2026-12-31"},
  };
  for (const Case& c : cases) {
    decision.verdict = c.verdict;
    // The 7 is the serial accepted earlier; it shows up only in the kSerialLower text.
    EXPECT_EQ(trust::DescribeTrust(decision, evidence, 7), c.text);
  }
}

// Day 0 is 1970-01-01. For 2000-03-01, 30 years of 365 days give 10950, the 7 leap days from 1972
// to 1996 make 10957, and January and February of 2000 add 31 + 29, which gives 11017.
TEST(UtcDateTest, Dates) {
  EXPECT_EQ(trust::DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(trust::DaysFromCivil(2000, 3, 1), 11017);
  std::int64_t days = -1;
  ASSERT_TRUE(trust::ParseIsoDate(L"2024-02-29", days));
  EXPECT_EQ(days, trust::DaysFromCivil(2024, 3, 1) - 1);
  // 2100 is divisible by 100 but not by 400, so it has no February 29. The others are a 31st of
  // April, a month 0, a day before 1970, wrong separators, a month of one digit, a leading space
  // and a full-width first digit, which a loose digit test could let through.
  for (const wchar_t* bad : {L"2100-02-29", L"2027-04-31", L"2027-00-10", L"1969-12-31", L"2027/01/10",
                             L"2027-1-10", L" 2027-01-10", L"２027-01-10"}) {
    EXPECT_FALSE(trust::ParseIsoDate(bad, days)) << static_cast<int>(bad[0]);
  }
}

}  // namespace
