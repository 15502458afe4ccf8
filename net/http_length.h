// Lengths read from HTTP headers. Every number comes from the network, so
// parsing refuses what does not fit instead of wrapping around.
#pragma once

#include <cstdint>
#include <string_view>

namespace net {

// A Content-Length value: decimal digits, optionally surrounded by spaces or
// tabs. False for anything else and for numbers past 2^64 - 1.
bool ParseDecimalLength(std::wstring_view text, std::uint64_t& value);

// The value of the first "Content-Length: " line (name in any letter case) of
// raw CRLF-separated response headers: the digits right after it. False when
// there is no such line, no digit follows, or the number is past 2^31 - 1.
bool FindContentLength(std::wstring_view rawHeaders, std::int32_t& value);

// Largest read of one chunk of a body.
constexpr std::uint32_t kMaxReadChunkBytes = 1024 * 1024;
// Bytes to read next when the connection says `available` are waiting: at
// most kMaxReadChunkBytes, so that the buffer for it stays small and no size
// arithmetic on it can wrap, whatever count arrives.
std::uint32_t ReadChunkBytes(std::uint64_t available);

}  // namespace net
