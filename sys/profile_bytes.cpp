#include "sys/profile_bytes.h"

namespace sys {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

ProfileBytes DetectProfileEncoding(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return {ProfileEncoding::kUtf8, bytes.substr(3)};
  if (StartsWith(bytes, "\xFF\xFE")) return {ProfileEncoding::kUtf16Le, bytes.substr(2)};
  if (StartsWith(bytes, "\xFE\xFF")) return {ProfileEncoding::kUtf16Be, bytes.substr(2)};
  return {ProfileEncoding::kAnsi, bytes};
}

std::wstring DecodeUtf16(std::string_view body, bool bigEndian) {
  std::wstring text;
  text.reserve(body.size() / 2);
  for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
    const unsigned first = static_cast<unsigned char>(body[i]);
    const unsigned second = static_cast<unsigned char>(body[i + 1]);
    text.push_back(static_cast<wchar_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
  }
  return text;
}

std::string EncodeUtf16(std::wstring_view text, bool bigEndian) {
  std::string body;
  body.reserve(text.size() * 2);
  for (const wchar_t c : text) {
    const char high = static_cast<char>((c >> 8) & 0xff);
    const char low = static_cast<char>(c & 0xff);
    body.push_back(bigEndian ? high : low);
    body.push_back(bigEndian ? low : high);
  }
  return body;
}

}  // namespace sys
