// Which redirects the transports follow: a transfer that started over TLS
// never goes on in the clear. No Windows API here.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The scheme of an absolute address in lower case ("https" of
// "HTTPS://a/"); empty for a relative one ("/a", "//host/a", "a/b:c").
std::wstring UrlScheme(std::wstring_view url);

// True when the scheme of url is https.
bool IsHttpsUrl(std::wstring_view url);

// True when a redirect from `from` to `to` would leave TLS: from is https and
// to names another scheme. A relative `to` keeps from's scheme.
bool RedirectLeavesHttps(std::wstring_view from, std::wstring_view to);

// The address a redirect leads to, as far as its scheme goes: `to` when it
// names a scheme, otherwise still `from`.
std::wstring_view RedirectTarget(std::wstring_view from, std::wstring_view to);

}  // namespace net
