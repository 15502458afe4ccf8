// Conversions between UTF-16 and the narrow encodings the transfers meet.
#pragma once

#include <string>

namespace net {

std::string Utf8FromWide(const wchar_t* text);
std::wstring WideFromUtf8(const std::string& text);
// The system's ANSI code page.
std::wstring WideFromAnsi(const std::string& text);

}  // namespace net
