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

}  // namespace net
