#include "sys/registry_value.h"

namespace sys {

std::wstring ReadStringValue(HKEY key, const wchar_t* name) {
  // One spare character keeps a value stored without terminator terminated.
  wchar_t buffer[kRegistryStringChars + 1] = {};
  DWORD type = 0;
  // The spare character is not offered to the call: at most 260 characters are filled in, and the
  // zeroed 261st still ends the text.
  DWORD bytes = kRegistryStringChars * sizeof(wchar_t);
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS) {
    return std::wstring();
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::wstring();
  return buffer;
}

LONG WriteStringValue(HKEY key, const wchar_t* name, const std::wstring& text) {
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
}

LONG WriteDwordValue(HKEY key, const wchar_t* name, DWORD value) {
  return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

bool ReadQwordValue(HKEY key, const wchar_t* name, unsigned long long& value) {
  unsigned long long read = 0;
  DWORD type = 0;
  DWORD bytes = sizeof(read);
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &bytes) != ERROR_SUCCESS ||
      type != REG_QWORD || bytes != sizeof(read)) {
    return false;
  }
  value = read;
  return true;
}

LONG WriteQwordValue(HKEY key, const wchar_t* name, unsigned long long value) {
  return ::RegSetValueExW(key, name, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace sys
