// The publisher's side of the signature, by OpenSSL: key pairs, signing, and
// a verifier that checks the same way as the installer's CNG one. Built for
// the publisher's tool and the tests, never into the installer.
#pragma once

#include <string>
#include <string_view>

#include "trust/signature_verifier.h"
#include "trust/update_keys.h"

namespace trust {

struct PemKeyPair {
  std::string privatePem;  // PKCS#8, unencrypted
  std::string publicPem;   // SubjectPublicKeyInfo
};

// A new ECDSA P-256 key pair; false when OpenSSL cannot make one.
bool GenerateKeyPair(PemKeyPair& pair);

// The public key of a PEM SubjectPublicKeyInfo, or of a PEM private key,
// with its id; false, error set, for anything but a P-256 key.
bool LoadUpdateKey(std::string_view pem, UpdateKey& key, std::string& error);

// The key id: the first 16 hex digits of the SHA-256 of the key's DER
// SubjectPublicKeyInfo.
std::string KeyIdOfPoint(const std::array<std::uint8_t, 64>& point);

// The DER ECDSA-with-SHA-256 signature of message by privatePem, as
// `openssl dgst -sha256 -sign` writes it; key is the public half. False,
// error set, when the key is no P-256 private key.
bool SignMessage(std::string_view privatePem, std::string_view message, std::string& der, UpdateKey& key,
                 std::string& error);

class OpensslVerifier : public SignatureVerifier {
 public:
  bool Verify(const UpdateKey& key, std::string_view message, const EcdsaSignature& rs) const override;
};

}  // namespace trust
