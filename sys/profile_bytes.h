// How the bytes of an INI file are decoded, as the system's profile
// functions decode them: by its byte-order mark, else in the system's ANSI
// code page (which only the Windows layer can decode). No Windows API.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// The byte-order mark is outside body.
enum class ProfileEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct ProfileBytes {
  ProfileEncoding encoding = ProfileEncoding::kAnsi;
  std::string_view body;
};

ProfileBytes DetectProfileEncoding(std::string_view bytes);
// UTF-16 body as wide text; an odd last byte is dropped.
std::wstring DecodeUtf16(std::string_view body, bool bigEndian);
// Wide text as a UTF-16 body, without a mark.
std::string EncodeUtf16(std::wstring_view text, bool bigEndian);

}  // namespace sys
