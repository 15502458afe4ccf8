/*
 * Works on text alone, without shared state: one function cuts a title from a path, the other
 * reads a number.
 */
#include "sys/module_name.h"

#include <climits>
#include <cwctype>

namespace sys {

std::wstring FileTitleFromPath(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return std::wstring();
  const std::wstring name = path.substr(slash + 1);
  const std::size_t dot = name.find(L'.');
  if (dot == std::wstring::npos) return std::wstring();
  return name.substr(0, dot);
}

int ParseIntLikeWtoi(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Clamping at each digit keeps the multiplication from overflowing however long the text is.
    // The ceiling is 2147483648, one above INT_MAX, so that "-2147483648" still comes out as
    // INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace sys
