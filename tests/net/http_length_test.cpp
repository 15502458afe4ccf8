#include "net/http_length.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpLengthTest, ParseDecimalLength) {
  struct Case {
    const wchar_t* text;
    bool ok;
    std::uint64_t value;
  };
  const Case cases[] = {
      {L"0", true, 0},
      {L"1048576", true, 1048576},
      {L" \t268435456 ", true, 268435456},
      {L"4294967296", true, 4294967296ull},                     // past 32 bits is still a length
      {L"18446744073709551615", true, 18446744073709551615ull},  // the largest that fits
      {L"18446744073709551616", false, 0},                      // one more wraps: refused
      {L"99999999999999999999999", false, 0},
      {L"", false, 0},
      {L"  ", false, 0},
      {L"-1", false, 0},
      {L"+5", false, 0},
      {L"12a", false, 0},
      {L"1 2", false, 0},
      {L"0x10", false, 0},
  };
  for (const auto& c : cases) {
    std::uint64_t value = 7;
    EXPECT_EQ(net::ParseDecimalLength(c.text, value), c.ok) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(value, c.ok ? c.value : 7) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(HttpLengthTest, FindContentLengthInRawHeaders) {
  struct Case {
    const wchar_t* headers;
    bool ok;
    std::int32_t value;
  };
  const Case cases[] = {
      {L"HTTP/1.1 200 OK\r\nContent-Length: 42\r\n\r\n", true, 42},
      {L"HTTP/1.1 200 OK\r\ncontent-length: 42\r\n\r\n", true, 42},  // any letter case
      {L"HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 0\r\n\r\n", true, 0},
      {L"HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n\r\n", true, 2147483647},
      {L"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", false, 0},  // past the signed 32-bit field
      {L"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, 0},
      {L"HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n", true, 12},  // the digits right after the name
      {L"HTTP/1.1 200 OK\r\nContent-Length: x12\r\n\r\n", false, 0},
      {L"HTTP/1.1 200 OK\r\nContent-Length:12\r\n\r\n", false, 0},  // the name is matched with its space
      {L"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\n", false, 0},  // another header's name
      {L"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", false, 0},
      {L"HTTP/1.1 200 OK\r\nServer: a\r\nContent-Length: 7", true, 7},  // no final CRLF
      {L"", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = -5;
    EXPECT_EQ(net::FindContentLength(c.headers, value), c.ok) << testing::PrintToString(std::wstring(c.headers));
    EXPECT_EQ(value, c.ok ? c.value : -5) << testing::PrintToString(std::wstring(c.headers));
  }
}

}  // namespace
