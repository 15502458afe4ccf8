// The scrambled PublishVersion value of the uninstall entry, keyed with the
// build's program key (settings::kProgramKey).
#pragma once

#include <string>

// 32 upper-case hex digits for a text of 1 to 16 bytes in code page 936;
// "" for an empty or longer text. The filler is seeded with the time.
std::wstring EncryptVersionText(const std::wstring& text);
// The version text back (system ANSI code page); "" for an empty value,
// more than 32 characters, an odd number of digits or a non-hex character.
std::wstring DecryptVersionText(const std::wstring& hex);
