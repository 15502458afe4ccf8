/*
 * Builds version 4 GUIDs from random bytes, prints GUIDs as hex text and turns such text back into
 * bytes.
 */
#include "report/run_id.h"

#include <algorithm>
#include <cstdio>

std::string FormatRunId(const RunIdGuid& g) {
  char text[64] = {};
  std::snprintf(text, sizeof(text), "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", static_cast<unsigned>(g.data1),
                g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                g.data4[7]);
  return text;
}

RunIdGuid RandomRunIdGuid(const std::uint8_t (&bytes)[16]) {
  std::uint8_t b[16];
  std::copy(bytes, bytes + 16, b);
  // Only the high bits are replaced: FF in byte 6 becomes 4F, and FF in byte 8 becomes BF.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  RunIdGuid guid;
  // Assembled high byte first, so FormatRunId prints the bytes in array order.
  guid.data1 = static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
               static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  guid.data2 = static_cast<std::uint16_t>(b[4] << 8 | b[5]);
  guid.data3 = static_cast<std::uint16_t>(b[6] << 8 | b[7]);
  std::copy(b + 8, b + 16, guid.data4);
  return guid;
}

namespace {

unsigned HexNibble(unsigned char c) {
  // Clearing 0x20 folds lower case onto upper: 'a' (0x61) becomes 0x41, and 65 - 55 gives 10.
  return c <= 0x40 ? c - 48u : (c & ~0x20u) - 55u;
}

}  // namespace

taf::JceBytes HexToBytes(const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size() / 2, 16);
  taf::JceBytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned high = HexNibble(static_cast<unsigned char>(text[2 * i]));
    const unsigned low = HexNibble(static_cast<unsigned char>(text[2 * i + 1]));
    bytes[i] = static_cast<std::uint8_t>(16 * high + low);
  }
  return bytes;
}
