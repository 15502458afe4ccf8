// UTF-8 to the platform's wide text (UTF-16 on Windows, UTF-32 elsewhere).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Appends one code point, as a surrogate pair where wchar_t is 16 bits.
void AppendCodePoint(std::wstring& out, char32_t code_point);
// Null on malformed UTF-8 (bad sequences, overlong forms, surrogates).
std::optional<std::wstring> WideFromUtf8(std::string_view text);
// Inverse, for tests and logs; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace kit
