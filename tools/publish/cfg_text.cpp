#include "tools/publish/cfg_text.h"

#include "sys/profile_bytes.h"

namespace publish {
namespace {

// The installer's wchar_t is a UTF-16 unit. Where wchar_t holds a code point
// (the host), a pair of units is one; a lone surrogate stays, as no text.
std::wstring Utf16Text(std::string_view body, bool bigEndian) {
  std::wstring units = sys::DecodeUtf16(body, bigEndian);
  if constexpr (sizeof(wchar_t) == 2) return units;
  std::wstring text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = static_cast<std::uint32_t>(units[i]);
    const std::uint32_t next = i + 1 < units.size() ? static_cast<std::uint32_t>(units[i + 1]) : 0;
    if (unit >= 0xd800 && unit <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
      text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xd800) << 10) + (next - 0xdc00)));
      ++i;
    } else {
      text.push_back(units[i]);
    }
  }
  return text;
}

}  // namespace

app::ProfileText CfgProfile(std::string_view bytes) {
  const sys::ProfileBytes profile = sys::DetectProfileEncoding(bytes);
  switch (profile.encoding) {
    case sys::ProfileEncoding::kUtf8:
      return app::ProfileText(DecodeNarrow(profile.body, NarrowEncoding::kUtf8));
    case sys::ProfileEncoding::kUtf16Le:
      return app::ProfileText(Utf16Text(profile.body, false));
    case sys::ProfileEncoding::kUtf16Be:
      return app::ProfileText(Utf16Text(profile.body, true));
    case sys::ProfileEncoding::kAnsi:
      break;
  }
  return app::ProfileText(DecodeNarrow(profile.body, NarrowEncoding::kCodePage936));
}

}  // namespace publish
