// The proxy libcurl goes through, from what the user's Internet settings give
// (DetectProxy). No Windows API here.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The CURLOPT_PROXY text for a request to host; "" goes direct. kind and
// proxy are DetectProxy's (-1: automatic configuration said DIRECT):
//   manual "h:p" or "http://h:p"       -> "http://h:p" (CONNECT for https)
//   manual list without http= entry    -> its https= entry
//   socks                              -> "socks4a://h:p" (names resolved by the proxy)
//   automatic "a:1;b:2"                -> "http://a:1" (the first)
// bypass is the settings' exception list ("*.corp;<local>;10.*"); a host it
// names goes direct.
std::string CurlProxyFor(int kind, std::string_view proxy, std::string_view bypass, std::string_view host);

// Whether host matches an entry of a Windows proxy exception list: entries
// separated by ';', ',' or spaces, '*' wildcards, letter case ignored,
// "<local>" for names without a dot.
bool BypassesProxy(std::string_view host, std::string_view bypass);

}  // namespace net
