/*
 * Converts between bytes and base64 text by packing three bytes, or four 6-bit values, into one
 * 24-bit group. The decoder builds its result aside and hands it over only after the last group
 * has passed, so a failed call leaves the caller's string as it was.
 */
#include "trust/base64.h"

#include <cstdint>

namespace trust {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' gives -1 like any other foreign character, so padding outside the counted places at the end
// is refused.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool DecodeBase64(std::string_view text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  // Counts two trailing '=' at most; the third one in "A===" reaches Sextet and fails.
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::string decoded;
  decoded.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t pad = last ? padding : 0;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      // Padding shifts in six zero bits, so the group stays 24 bits wide and the byte positions
      // below hold: "QQ==" is 16, 16, 0, 0, or 0x410000.
      if (j >= 4 - pad) {
        group <<= 6;
        continue;
      }
      const int value = Sextet(text[i + j]);
      if (value < 0) return false;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    // The bits that padding leaves over must be zero: "QQ==" is "A", "QR==" is not.
    if ((pad == 1 && (group & 0xFF) != 0) || (pad == 2 && (group & 0xFFFF) != 0)) return false;
    decoded.push_back(static_cast<char>(group >> 16));
    if (pad < 2) decoded.push_back(static_cast<char>((group >> 8) & 0xFF));
    if (pad < 1) decoded.push_back(static_cast<char>(group & 0xFF));
  }
  bytes = std::move(decoded);
  return true;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold one or two bytes: the single byte 0x41 gives the values 16 and 16,
    // then two '='.
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (n > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.push_back(n > 1 ? kAlphabet[(group >> 6) & 63] : '=');
    text.push_back(n > 2 ? kAlphabet[group & 63] : '=');
  }
  return text;
}

}  // namespace trust
