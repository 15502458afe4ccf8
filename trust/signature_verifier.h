// ECDSA P-256 with SHA-256, behind an interface: the installer verifies with
// the system's CNG (cng_verifier.h); the host tests and the publisher's tool
// with OpenSSL.
#pragma once

#include <string_view>

#include "trust/der_signature.h"
#include "trust/update_keys.h"

namespace trust {

class SignatureVerifier {
 public:
  virtual ~SignatureVerifier() = default;
  // Whether rs is key's signature of the SHA-256 of message.
  virtual bool Verify(const UpdateKey& key, std::string_view message, const EcdsaSignature& rs) const = 0;
};

}  // namespace trust
