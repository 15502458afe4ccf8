/*
 * Turns long absolute paths, purely as text, into the form Windows takes without its usual length
 * limit. LongPathForm picks a prefix from the first characters and lets Tidy clean what follows
 * it.
 */
#include "sys/long_path.h"

namespace sys {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The rest of a path with one "\" between its names.
std::wstring Tidy(const std::wstring& rest) {
  std::wstring out;
  out.reserve(rest.size());
  for (const wchar_t c : rest) {
    if (!IsSeparator(c)) out += c;
    else if (out.empty() || out.back() != L'\\') out += L'\\';
  }
  return out;
}

}  // namespace

std::wstring LongPathForm(const std::wstring& path) {
  if (path.size() < kShortPathLimit) return path;
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == L'?' || path[2] == L'.') &&
      IsSeparator(path[3])) {
    return path;
  }
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
    // Tidy starts at the separator after the colon, so that separator is kept: a long C:/a//b
    // becomes \\?\C:\a\b.
    return L"\\\\?\\" + path.substr(0, 2) + Tidy(path.substr(2));
  }
  if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
    return L"\\\\?\\UNC\\" + Tidy(path.substr(2));
  }
  return path;
}

}  // namespace sys
