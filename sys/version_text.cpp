/*
 * Joins the UTF-16 version text to the byte-level scrambler.
 */
#include "sys/version_text.h"

#include <ctime>

#include "lanqi_settings.h"
#include "sys/text_codec.h"
#include "sys/version_scramble.h"

std::wstring EncryptVersionText(const std::wstring& text) {
  // Up to 14 bytes of text leave room for filler, so the same version can give other digits a
  // second later.
  const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
  const std::string hex = sys::ScrambleVersionBytes(WideToGbk(text.c_str()), settings::kProgramKey, seed);
  return std::wstring(hex.begin(), hex.end());  // ASCII digits
}

std::wstring DecryptVersionText(const std::wstring& hex) {
  return AcpToWide(sys::UnscrambleVersionHex(WideToGbk(hex.c_str()), settings::kProgramKey));
}
