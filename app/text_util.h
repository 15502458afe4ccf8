// Small text helpers of the installer's rules. Only ASCII letters change case:
// drive letters, "lanqi" and INI names are ASCII, and the result must not
// depend on the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

std::wstring AsciiUpper(std::wstring_view text);
bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b);
// ASCII white space and the Ctrl+Z end-of-file mark that INI files may carry.
bool IsBlank(wchar_t c);
std::wstring Trim(std::wstring_view text);
// folder + "\" + name, without a second backslash when folder already ends
// with one. name "" gives folder with a trailing backslash.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
// ASCII text (printf output) as a wide string.
std::wstring WidenAscii(std::string_view text);

// The code point that starts at text[i], i moved past it: a surrogate pair is
// one code point where wchar_t is 16 bits (Windows). -1 (i moved by one) for
// what is no valid UTF-16: a lone surrogate, and, where wchar_t is 32 bits, a
// surrogate or a value past U+10FFFF. i < text.size().
std::int32_t NextCodePoint(std::wstring_view text, std::size_t& i);
// text's length in UTF-16 code units (as Windows counts a name), or -1 when
// text is no valid UTF-16.
std::int64_t Utf16Length(std::wstring_view text);

}  // namespace app
