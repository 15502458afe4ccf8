// The ECDSA signature as `openssl dgst -sha256 -sign` writes it, DER-encoded
//   SEQUENCE { r INTEGER, s INTEGER }
// and as CNG takes it: r and s as 32-byte big-endian numbers, r first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace trust {

// r || s of a P-256 signature.
using EcdsaSignature = std::array<std::uint8_t, 64>;

// Strict DER: definite short lengths, no bytes after the sequence, each
// integer positive and in its shortest form, not zero and at most 32 bytes
// of value. Anything else (BER forms, a negative number, a longer integer)
// is false, leaving rs alone: one signature has one encoding.
bool DecodeDerSignature(std::string_view der, EcdsaSignature& rs);

// The DER encoding of rs, for tests and tools: the inverse of the above.
std::string EncodeDerSignature(const EcdsaSignature& rs);

}  // namespace trust
