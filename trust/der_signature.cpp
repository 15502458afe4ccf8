#include "trust/der_signature.h"

#include <cstddef>

namespace trust {
namespace {

constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kInteger = 0x02;
constexpr std::size_t kHalf = 32;

// Reads one INTEGER at der[at...] into out (32 bytes, big-endian); at moves past it.
bool ReadInteger(std::string_view der, std::size_t& at, std::uint8_t* out) {
  if (der.size() - at < 2 || static_cast<std::uint8_t>(der[at]) != kInteger) return false;
  const std::size_t length = static_cast<std::uint8_t>(der[at + 1]);
  at += 2;
  // A short length only: no integer of a P-256 signature needs more than 33 bytes.
  if (length == 0 || length > kHalf + 1 || der.size() - at < length) return false;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(der[at + i]); };
  if (byte(0) & 0x80) return false;                                  // negative
  if (length > 1 && byte(0) == 0 && !(byte(1) & 0x80)) return false;  // not the shortest form
  std::size_t skip = 0;
  if (byte(0) == 0 && length > 1) skip = 1;  // the sign byte of a number with its top bit set
  const std::size_t digits = length - skip;
  if (digits > kHalf) return false;
  std::uint8_t value[kHalf] = {};
  bool zero = true;
  for (std::size_t i = 0; i < digits; ++i) {
    value[kHalf - digits + i] = byte(skip + i);
    zero = zero && byte(skip + i) == 0;
  }
  if (zero) return false;
  for (std::size_t i = 0; i < kHalf; ++i) out[i] = value[i];
  at += length;
  return true;
}

void WriteInteger(const std::uint8_t* value, std::string& der) {
  std::size_t first = 0;
  while (first + 1 < kHalf && value[first] == 0) ++first;
  const bool sign = (value[first] & 0x80) != 0;
  der.push_back(static_cast<char>(kInteger));
  der.push_back(static_cast<char>(kHalf - first + (sign ? 1 : 0)));
  if (sign) der.push_back('\0');
  der.append(reinterpret_cast<const char*>(value + first), kHalf - first);
}

}  // namespace

bool DecodeDerSignature(std::string_view der, EcdsaSignature& rs) {
  if (der.size() < 2 || static_cast<std::uint8_t>(der[0]) != kSequence) return false;
  const std::size_t length = static_cast<std::uint8_t>(der[1]);
  // Two integers of at most 35 bytes each fit a short length; the sequence is the whole text.
  if (length >= 0x80 || length != der.size() - 2) return false;
  EcdsaSignature parsed = {};
  std::size_t at = 2;
  if (!ReadInteger(der, at, parsed.data()) || !ReadInteger(der, at, parsed.data() + kHalf)) return false;
  if (at != der.size()) return false;
  rs = parsed;
  return true;
}

std::string EncodeDerSignature(const EcdsaSignature& rs) {
  std::string body;
  WriteInteger(rs.data(), body);
  WriteInteger(rs.data() + kHalf, body);
  std::string der;
  der.push_back(static_cast<char>(kSequence));
  der.push_back(static_cast<char>(body.size()));
  der += body;
  return der;
}

}  // namespace trust
