// Which redirects leave TLS.
#include <gtest/gtest.h>

#include "net/url_scheme.h"

namespace {

// A scheme is the lower-cased text before the first colon, provided it starts with a letter and
// holds only scheme characters. "y/z:1" fails on the slash and "1http" on the digit, so both count
// as relative. A redirect leaves TLS only if it starts on https and names a different scheme.
TEST(UrlSchemeTest, RedirectsThatLeaveHttps) {
  struct Case {
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* scheme;  // UrlScheme(to)
    bool leaves;
  };
  const Case cases[] = {
      {L"https://a/x", L"https://b/y", L"https", false},
      {L"https://a/x", L"HTTPS://b/y", L"https", false},
      {L"HTTPS://a/x", L"http://b/y", L"http", true},
      {L"https://a/x", L"http://a:443/x", L"http", true},
      {L"https://a/x", L"ftp://a/x", L"ftp", true},
      {L"https://a/x", L"http:b", L"http", true},
      {L"https://a/x", L"svn+ssh://a/x", L"svn+ssh", true},
      // Relative addresses stay on the scheme they came from.
      {L"https://a/x", L"/redirect/1/x", L"", false},
      {L"https://a/x", L"//b/y", L"", false},
      {L"https://a/x", L"y/z:1", L"", false},
      {L"https://a/x", L"", L"", false},
      {L"https://a/x", L"1http://b/", L"", false},
      {L"http://a/x", L"http://b/y", L"http", false},  // never was on TLS
      {L"http://a/x", L"https://b/y", L"https", false},
      {L"", L"http://b/y", L"http", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.from)) + " -> " + testing::PrintToString(std::wstring(c.to)));
    EXPECT_EQ(net::UrlScheme(c.to), c.scheme);
    EXPECT_EQ(net::RedirectLeavesHttps(c.from, c.to), c.leaves);
    // For a relative address the expected target is the unchanged starting address; no joined URL
    // is built.
    EXPECT_EQ(net::RedirectTarget(c.from, c.to), std::wstring(c.scheme).empty() ? c.from : c.to);
  }
}

}  // namespace
