// Byte fixtures written as hex text ("0A 0B"; spaces ignored) for the report tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_hex {

// Any character that is not a hex digit is skipped, even between the two digits of a byte. A last
// digit without a partner is dropped: "0A B" gives the single byte 0A.
inline std::vector<std::uint8_t> Bytes(const std::string& hex) {
  std::vector<std::uint8_t> out;
  // The first digit of a pair while it waits for the second; -1 when none is waiting.
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Upper case with single spaces and none at the end, so equal bytes give equal text and Bytes can
// read it back.
inline std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    if (i) out += ' ';
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) { return Hex(bytes.data(), bytes.size()); }

inline std::string Hex(const std::string& bytes) {
  // The bytes must be read as unsigned: a negative char shifted right would index before kDigits.
  return Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace testing_hex
