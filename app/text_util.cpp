/*
 * Gives the installer's rules their locale-free case folding, trimming, path joining and UTF-16
 * checks. The case helpers share UpperAscii, and Utf16Length steps through text with
 * NextCodePoint, stopping at the first invalid unit.
 */
#include "app/text_util.h"

#include <type_traits>

namespace app {

namespace {
wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
}  // namespace

std::wstring AsciiUpper(std::wstring_view text) {
  std::wstring result(text);
  for (wchar_t& c : result) c = UpperAscii(c);
  return result;
}

bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// The range from tab to carriage return takes in line feed, vertical tab and form feed.
bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

std::wstring Trim(std::wstring_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::wstring(text.substr(begin, end - begin));
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  // An empty folder also gets the backslash: "" and "a" give "\a".
  if (path.empty() || path.back() != L'\\') path += L'\\';
  path += name;
  return path;
}

std::wstring WidenAscii(std::string_view text) { return std::wstring(text.begin(), text.end()); }

std::int32_t NextCodePoint(std::wstring_view text, std::size_t& i) {
  // wchar_t is signed where it is 32 bits: a negative value is past U+10FFFF too.
  const auto unit = [&text](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[at]));
  };
  const std::uint32_t c = unit(i++);
  if (c >= 0xD800 && c <= 0xDBFF) {
    if (sizeof(wchar_t) == 2 && i < text.size()) {
      const std::uint32_t low = unit(i);
      // Any other unit is left unread, so the next call starts at it and only the lone high
      // surrogate is reported as invalid.
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ++i;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return static_cast<std::int32_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
      }
    }
    return -1;
  }
  if ((c >= 0xDC00 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
  return static_cast<std::int32_t>(c);
}

std::int64_t Utf16Length(std::wstring_view text) {
  std::int64_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t c = NextCodePoint(text, i);
    if (c < 0) return -1;
    // Code points above U+FFFF need a surrogate pair, hence two units.
    units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

}  // namespace app
