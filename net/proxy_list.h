// The manual proxy setting of the user's Internet settings, as the download
// uses it. No Windows API here.
#pragma once

#include <string>

namespace net {

// Proxy kinds reported by DetectProxy.
enum ProxyKind : int {
  kProxyNone = 0,
  kProxyAutomatic = 1,
  kProxyManual = 2,
  kProxySocks = 5,
};

// The proxy and bypass texts are 256-byte buffers: at most 255 bytes of UTF-8,
// cut on a character boundary.
constexpr std::size_t kProxyTextMax = 255;
std::string LimitProxyText(const std::string& utf8);

// Kind of a manual proxy string. A per-scheme list ("http=a:1;https=b:2")
// gives kProxyManual and the value of its http entry, or else kProxySocks and
// the value of its socks entry; any other string is kProxyManual as it is.
int ChooseManualProxy(std::string& proxy);

}  // namespace net
