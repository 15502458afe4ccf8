/*
 * Runs two tables of cases against the proxy rules for libcurl. CurlProxyFor turns a proxy kind,
 * proxy text and exception list into the proxy string for one host, where an empty string means a
 * direct connection. BypassesProxy answers the narrower question of whether the exception list
 * alone sends a host direct. The loops use EXPECT, so a bad row prints its inputs and the later
 * rows still run.
 */
#include "net/curl_proxy.h"

#include <gtest/gtest.h>

#include "net/proxy_list.h"

namespace {

TEST(CurlProxyTest, TheUsersSettingsAsLibcurlNamesThem) {
  struct Case {
    int kind;
    const char* proxy;
    const char* bypass;
    const char* host;
    const char* curl;
  };
  const Case cases[] = {
      {net::kProxyNone, "", "", "dl.example.com", ""},
      {-1, "", "", "dl.example.com", ""},  // the script said DIRECT
      {net::kProxyManual, "10.0.0.1:3128", "", "dl.example.com", "http://10.0.0.1:3128"},
      {net::kProxyManual, "http://10.0.0.1:3128", "", "dl.example.com", "http://10.0.0.1:3128"},
      {net::kProxyManual, " proxy.corp:8080 ", "", "dl.example.com", "http://proxy.corp:8080"},
      {net::kProxyManual, "https=10.0.0.2:3129", "", "dl.example.com", "http://10.0.0.2:3129"},
      {net::kProxyManual, "ftp=10.0.0.3:21", "", "dl.example.com", ""},
      {net::kProxyManual, "", "", "dl.example.com", ""},
      {net::kProxySocks, "127.0.0.1:1080", "", "dl.example.com", "socks4a://127.0.0.1:1080"},
      {net::kProxyAutomatic, "10.0.0.5:8080", "", "dl.example.com", "http://10.0.0.5:8080"},
      {net::kProxyAutomatic, "10.0.0.5:8080;10.0.0.6:8080", "", "dl.example.com", "http://10.0.0.5:8080"},
      {net::kProxyAutomatic, "10.0.0.5:8080 10.0.0.6:8080", "", "dl.example.com", "http://10.0.0.5:8080"},
      // The exception list sends a host direct.
      {net::kProxyManual, "10.0.0.1:3128", "*.example.com;<local>", "dl.example.com", ""},
      {net::kProxyManual, "10.0.0.1:3128", "*.example.com;<local>", "intranet", ""},
      {net::kProxyManual, "10.0.0.1:3128", "*.example.com;<local>", "dl.example.org", "http://10.0.0.1:3128"},
      {net::kProxySocks, "s:1080", "10.*", "10.1.2.3", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net::CurlProxyFor(c.kind, c.proxy, c.bypass, c.host), c.curl)
        << c.kind << " " << c.proxy << " / " << c.bypass << " / " << c.host;
  }
}

TEST(CurlProxyTest, ExceptionListEntries) {
  struct Case {
    const char* bypass;
    const char* host;
    bool direct;
  };
  const Case cases[] = {
      {"dl.example.com", "DL.Example.COM", true},
      {"*.example.com", "example.com", false},
      {"*example.com", "example.com", true},
      {"10.*", "10.0.0.1", true},
      {"10.*", "110.0.0.1", false},
      {"a.com, b.com", "b.com", true},
      {"a.com b.com", "b.com", true},
      {"http://b.com", "b.com", true},
      {"<local>", "localhost", true},
      {"<local>", "127.0.0.1", false},
      {"*", "anything.example", true},
      {"", "dl.example.com", false},
      {";;", "dl.example.com", false},
      {"dl.*.com", "dl.a.b.com", true},
  };
  // The host goes first here, though the rows store the bypass list first.
  for (const Case& c : cases) EXPECT_EQ(net::BypassesProxy(c.host, c.bypass), c.direct) << c.bypass << " " << c.host;
}

}  // namespace
