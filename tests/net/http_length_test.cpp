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

// WinHTTP's count of waiting bytes comes from the connection: a 32-bit count
// near its limit once made the chunk buffer of "available + 1" bytes wrap to
// nothing in the 32-bit build.
TEST(HttpLengthTest, ReadChunkStaysBounded) {
  struct Case {
    std::uint64_t available;
    std::uint32_t read;
  };
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {8192, 8192},
      {net::kMaxReadChunkBytes, net::kMaxReadChunkBytes},
      {net::kMaxReadChunkBytes + 1ull, net::kMaxReadChunkBytes},
      {0xFFFFFFFFull, net::kMaxReadChunkBytes},
      {0x100000000ull, net::kMaxReadChunkBytes},
      {UINT64_MAX, net::kMaxReadChunkBytes},
  };
  for (const auto& c : cases) {
    const std::uint32_t read = net::ReadChunkBytes(c.available);
    EXPECT_EQ(read, c.read) << c.available;
    // The buffer size asked for with room for one more byte never wraps.
    EXPECT_GT(static_cast<std::uint32_t>(read + 1u), read) << c.available;
  }
}

}  // namespace
