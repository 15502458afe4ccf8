/*
 * Finds the scheme of an address by a plain character scan and builds the redirect rule on it.
 * RedirectTarget falls back to the old address when the new one has no scheme, so a relative
 * redirect from https counts as https.
 */
#include "net/url_scheme.h"

namespace net {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsSchemeCharacter(wchar_t c) {
  return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}
wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

std::wstring UrlScheme(std::wstring_view url) {
  // A letter, then letters, digits, "+", "-" or ".", up to the first ":".
  if (url.empty() || !IsAsciiLetter(url[0])) return std::wstring();
  std::wstring scheme;
  for (const wchar_t c : url) {
    if (c == L':') return scheme;
    if (!IsSchemeCharacter(c)) return std::wstring();
    scheme.push_back(AsciiLower(c));
  }
  // No colon at all, so the text is a relative address.
  return std::wstring();
}

bool IsHttpsUrl(std::wstring_view url) { return UrlScheme(url) == L"https"; }

bool RedirectLeavesHttps(std::wstring_view from, std::wstring_view to) {
  return IsHttpsUrl(from) && !IsHttpsUrl(RedirectTarget(from, to));
}

std::wstring_view RedirectTarget(std::wstring_view from, std::wstring_view to) {
  return UrlScheme(to).empty() ? from : to;
}

}  // namespace net
