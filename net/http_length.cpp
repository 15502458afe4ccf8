/*
 * Parses lengths out of header text and bounds the size of a single read. Both parsers rest on
 * ReadDigits, which takes the largest value allowed and reports zero digits on overflow; outputs
 * are written only on success.
 */
#include "net/http_length.h"

#include <limits>

namespace net {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Reads the digits at the start of text into value, refusing values past max.
// Returns the number of digits read, 0 when none or on overflow.
std::size_t ReadDigits(std::wstring_view text, std::uint64_t max, std::uint64_t& value) {
  std::uint64_t result = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - L'0');
    // Tests before multiplying, so result never passes max. For max 2147483647 and result
    // 214748364, a next digit 7 is accepted, while 8 lowers the bound to 214748363 and is refused.
    if (result > (max - digit) / 10) return 0;
    result = result * 10 + digit;
  }
  if (i > 0) value = result;
  return i;
}

// Folds ASCII letters only, so the match does not depend on the locale.
wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool ParseDecimalLength(std::wstring_view text, std::uint64_t& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::uint64_t result = 0;
  const std::size_t digits = ReadDigits(text, std::numeric_limits<std::uint64_t>::max(), result);
  // Every character left after trimming must be a digit: "12a" reads two digits out of three and
  // is refused.
  if (digits == 0 || digits != text.size()) return false;
  value = result;
  return true;
}

bool FindContentLength(std::wstring_view rawHeaders, std::int32_t& value) {
  constexpr std::wstring_view kName = L"Content-Length: ";
  std::size_t lineStart = 0;
  while (lineStart < rawHeaders.size()) {
    const std::wstring_view line = rawHeaders.substr(lineStart);
    // The name is compared only at the start of a line, so the same text inside another header's
    // value does not count.
    if (StartsWithNoCase(line, kName)) {
      std::uint64_t result = 0;
      // The first matching line decides, even when its number is unusable. The limit passed here
      // makes the cast to int32_t lossless.
      if (ReadDigits(line.substr(kName.size()), std::numeric_limits<std::int32_t>::max(), result) == 0) return false;
      value = static_cast<std::int32_t>(result);
      return true;
    }
    const std::size_t next = rawHeaders.find(L"\r\n", lineStart);
    if (next == std::wstring_view::npos) break;
    lineStart = next + 2;
  }
  return false;
}

std::uint32_t ReadChunkBytes(std::uint64_t available) {
  // For example, 3000000 waiting bytes give 1048576; smaller counts pass through unchanged.
  return available > kMaxReadChunkBytes ? kMaxReadChunkBytes : static_cast<std::uint32_t>(available);
}

}  // namespace net
