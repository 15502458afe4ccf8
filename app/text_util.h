// Small text helpers of the installer's rules. Only ASCII letters change case:
// drive letters, "lanqi" and INI names are ASCII, and the result must not
// depend on the process locale.
#pragma once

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

}  // namespace app
