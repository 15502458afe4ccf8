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

namespace {

unsigned HexNibble(unsigned char c) {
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
