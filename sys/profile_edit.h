// One value set in the text of an INI file, so that the system's profile
// functions read it back: the installer writes version.ini and custom.ini in
// the user's update folder itself, through the handle it checked, instead of
// handing their path to WritePrivateProfileStringW. No Windows API.
//
// The text is read as those functions read it: lines end at LF; white space
// around lines and names is dropped; "[name]" runs to the last "]" of its
// line; names match without regard to ASCII case; only the first section of
// a name counts, and in it the first line of a key.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Sets key=value in section: the key's line is replaced, or a line is added
// after the last line of the section that is not blank, or the section is
// added at the end. The text's own line end is used (CRLF in a text without
// one). False, text unchanged, when the names or the value cannot stand in
// such a line: empty names, a line break or NUL anywhere, "]" in the section,
// "=" in the key, white space around either.
bool SetProfileValue(std::wstring& text, std::wstring_view section, std::wstring_view key, std::wstring_view value);

}  // namespace sys
