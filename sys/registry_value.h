// Reading and writing single registry values the way the installer stores
// them. Callers own the keys (sys::UniqueRegKey).
#pragma once

#include <windows.h>

#include <string>

namespace sys {

// Longest string value read, terminator included.
inline constexpr DWORD kRegistryStringChars = MAX_PATH;

// A REG_SZ or REG_EXPAND_SZ value of at most kRegistryStringChars characters
// (not expanded); "" when missing, longer or of another type.
std::wstring ReadStringValue(HKEY key, const wchar_t* name);
// REG_SZ with its terminator counted: (length + 1) x 2 bytes.
LONG WriteStringValue(HKEY key, const wchar_t* name, const std::wstring& text);
LONG WriteDwordValue(HKEY key, const wchar_t* name, DWORD value);
// A REG_QWORD value; false when missing or of another type.
bool ReadQwordValue(HKEY key, const wchar_t* name, unsigned long long& value);
LONG WriteQwordValue(HKEY key, const wchar_t* name, unsigned long long value);

}  // namespace sys
