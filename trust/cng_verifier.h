// The installer's verifier: ECDSA P-256 and SHA-256 by the system's CNG
// (bcrypt, delay-loaded from the system directory), no library of our own.
#pragma once

#include "trust/signature_verifier.h"

namespace trust {

class CngVerifier : public SignatureVerifier {
 public:
  // False too when CNG cannot import the key or hash: nothing unverified passes.
  bool Verify(const UpdateKey& key, std::string_view message, const EcdsaSignature& rs) const override;
};

// Today's date in UTC, as days since 1970-01-01, from the system clock.
std::int64_t TodayUtcDays();

}  // namespace trust
