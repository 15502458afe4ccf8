#include "net/proxy_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ProxyListTest, ManualProxyKindAndText) {
  struct Case {
    const char* setting;
    int kind;
    const char* proxy;
  };
  const Case cases[] = {
      {"proxy.example:8080", net::kProxyManual, "proxy.example:8080"},
      {"http=10.0.0.1:3128;https=10.0.0.2:3129", net::kProxyManual, "10.0.0.1:3128"},
      {"https=10.0.0.2:3129;http=10.0.0.1:3128", net::kProxyManual, "10.0.0.1:3128"},
      {"ftp=f:21;http=h:80;socks=s:1080", net::kProxyManual, "h:80"},  // http wins over socks
      {"socks=127.0.0.1:1080", net::kProxySocks, "127.0.0.1:1080"},
      {"https=b:2;socks=s:1080", net::kProxySocks, "s:1080"},
      {"https=10.0.0.2:3129", net::kProxyManual, "https=10.0.0.2:3129"},  // no http or socks entry: as it is
      {"xhttp=a:1;socks=s:2", net::kProxySocks, "s:2"},                   // "xhttp=" is no http entry
      {"http=a:1 socks=s:2", net::kProxyManual, "a:1 socks=s:2"},         // the value runs up to ';'
      {"http=", net::kProxyManual, ""},
  };
  for (const auto& c : cases) {
    std::string proxy = c.setting;
    EXPECT_EQ(net::ChooseManualProxy(proxy), c.kind) << c.setting;
    EXPECT_EQ(proxy, c.proxy) << c.setting;
  }
}

TEST(ProxyListTest, TextsKeepAtMost255BytesOnACharacterBoundary) {
  EXPECT_EQ(net::LimitProxyText("a:1"), "a:1");
  EXPECT_EQ(net::LimitProxyText(std::string(255, 'x')), std::string(255, 'x'));
  EXPECT_EQ(net::LimitProxyText(std::string(300, 'x')), std::string(255, 'x'));
  // 254 ASCII bytes then a three-byte character: it does not fit whole.
  const std::string split = std::string(254, 'x') + "\xe4\xb8\xad";
  EXPECT_EQ(net::LimitProxyText(split), std::string(254, 'x'));
}

}  // namespace
