// update.cfg.sig, the one line the publisher places beside update.cfg:
//   KEYID BASE64
// KEYID: the first 16 hex digits of the SHA-256 of the signing key's DER
// SubjectPublicKeyInfo; BASE64: the DER ECDSA-with-SHA-256 signature of
// update.cfg's exact bytes. White space around the line, a final line break
// included, is ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "trust/der_signature.h"

namespace trust {

inline constexpr std::size_t kKeyIdDigits = 16;
// The largest update.cfg.sig fetched: the line is at most 114 characters.
inline constexpr std::size_t kSignatureFileMaxBytes = 512;

struct SignatureLine {
  std::string keyId;  // 16 lower-case hex digits
  EcdsaSignature rs = {};
};

// False for anything but one such line (an upper-case id is taken in lower case).
bool ParseSignatureLine(std::string_view text, SignatureLine& line);

// The line for keyId and a DER signature, with its final line break.
std::string FormatSignatureLine(std::string_view keyId, std::string_view der);

}  // namespace trust
