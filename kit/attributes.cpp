/*
 * Turns the text of layout attributes into numbers, rectangles, colours, booleans, pictures and
 * lists of pairs. The number and colour parsers trim blanks and give nothing if a single character
 * is wrong; rectangles and sizes are split at the commas and each part goes through the integer
 * parser. Picture descriptors and attribute lists share one pair scanner, which also reports
 * whether it got to the end: the picture parser refuses a partial result, the list parser keeps
 * it. No state is held between calls.
 */
#include "kit/attributes.h"

#include <cstdint>

namespace kit::attr {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Splits "a,b,c" into at least min and at most count integers; the ones not
// given are 0.
bool ParseInts(std::wstring_view text, int* out, int min, int count) {
  for (int i = 0; i < count; ++i) out[i] = 0;
  for (int i = 0; i < count; ++i) {
    const size_t comma = text.find(L',');
    // An empty part is refused by ParseInt, so "5,,5" and a trailing comma fail.
    const auto value = ParseInt(text.substr(0, comma));
    if (!value) return false;
    out[i] = *value;
    // No comma left means this was the last value, number i + 1: "5" fails as a size, where 1 is
    // below the minimum of 2.
    if (comma == std::wstring_view::npos) return i + 1 >= min;
    text.remove_prefix(comma + 1);
  }
  return false;  // more values than count
}

}  // namespace

std::optional<int> ParseInt(std::wstring_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
    // Testing after each digit keeps value far inside 64 bits, however long the text, and the
    // result inside an int with either sign.
    if (value > 1000000000) return std::nullopt;  // no layout value comes near
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<Rect> ParseRect(std::wstring_view text) {
  int v[4];
  if (!ParseInts(text, v, 1, 4)) return std::nullopt;
  return Rect{v[0], v[1], v[2], v[3]};
}

std::optional<Size> ParseSize(std::wstring_view text) {
  int v[2];
  if (!ParseInts(text, v, 2, 2)) return std::nullopt;
  return Size{v[0], v[1]};
}

std::optional<Argb> ParseColor(std::wstring_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == L'#') {
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    // The size test leaves a bare "0x" unstripped, and its x then fails as a digit.
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
    // Clamped at every digit, so a long text cannot wrap around; once at the limit the value stays
    // there.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;  // saturate, as the skins expect
  }
  // Goes by the number of digits, not the value: "FF0000" becomes 0xFFFF0000, while "00FF0000"
  // keeps its alpha of 0.
  if (text.size() <= 6) value |= 0xFF000000u;  // no alpha given: opaque
  return static_cast<Argb>(value);
}

std::optional<bool> ParseBool(std::wstring_view text) {
  text = Trim(text);
  if (text == L"true") return true;
  if (text == L"false") return false;
  return std::nullopt;
}

std::wstring NormalizeSkinPath(std::wstring_view path) {
  std::wstring out(Trim(path));
  for (wchar_t& c : out) {
    if (c == L'\\') c = L'/';
  }
  // Repeats because removing one prefix can bare another: "/.//a.png" loses "/", "./" and "/" in
  // turn and ends as "a.png".
  while (true) {
    if (out.compare(0, 2, L"./") == 0) out.erase(0, 2);
    else if (!out.empty() && out.front() == L'/') out.erase(0, 1);
    else break;
  }
  return out;
}

namespace {

// complete: whether the whole text was pairs.
std::vector<std::pair<std::wstring, std::wstring>> ParsePairs(std::wstring_view text, bool& complete) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  // Becomes true only at the end of the text; a break on a malformed pair leaves it false.
  complete = false;
  size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) {
      complete = true;
      break;
    }
    const size_t eq = text.find(L'=', i);
    if (eq == std::wstring_view::npos) break;
    const std::wstring_view name = Trim(text.substr(i, eq - i));
    size_t q = eq + 1;
    while (q < text.size() && IsBlank(text[q])) ++q;
    if (name.empty() || q >= text.size() || (text[q] != L'"' && text[q] != L'\'')) break;
    const wchar_t quote = text[q];
    // Only the opening kind of quote ends the value, so the other kind may stand inside it.
    const size_t end = text.find(quote, q + 1);
    if (end == std::wstring_view::npos) break;
    out.emplace_back(std::wstring(name), std::wstring(text.substr(q + 1, end - q - 1)));
    i = end + 1;
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text) {
  bool complete = false;
  return ParsePairs(text, complete);
}

std::optional<Picture> ParsePicture(std::wstring_view text) {
  text = Trim(text);
  Picture picture;
  if (text.empty()) return picture;
  if (text.substr(0, 5) != L"file=") {
    picture.file = NormalizeSkinPath(text);
    return picture;
  }
  bool complete = false;
  const auto pairs = ParsePairs(text, complete);
  if (!complete || pairs.empty() || pairs.front().first != L"file") return std::nullopt;
  for (const auto& [name, value] : pairs) {
    // A name given twice overwrites the earlier value.
    if (name == L"file") {
      picture.file = NormalizeSkinPath(value);
    } else if (name == L"source" || name == L"dest" || name == L"corner") {
      // A picture's rectangles are always given in full.
      int v[4];
      if (!ParseInts(value, v, 4, 4)) return std::nullopt;
      const Rect rect{v[0], v[1], v[2], v[3]};
      if (name == L"source") {
        picture.source = rect;
        picture.has_source = true;
      } else if (name == L"dest") {
        picture.dest = rect;
        picture.has_dest = true;
      } else {
        picture.corner = rect;
      }
    } else {
      return std::nullopt;
    }
  }
  if (picture.file.empty()) return std::nullopt;
  return picture;
}

// Returns a copy of its own, where Trim only gives a view into the caller's characters.
std::wstring TrimBlanks(std::wstring_view text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  const size_t last = text.find_last_not_of(L" \t\r\n");
  return std::wstring(text.substr(first, last - first + 1));
}

}  // namespace kit::attr
