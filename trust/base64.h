// Base64 of RFC 4648 (the standard alphabet, "=" padding), as `openssl base64
// -A` writes it. Decoding is strict: one canonical text for each byte string,
// so a signature line has exactly one spelling.
#pragma once

#include <string>
#include <string_view>

namespace trust {

// False, leaving bytes alone, for anything but canonical base64: a character
// outside the alphabet (white space included), a length that is not a
// multiple of four, padding anywhere but at the end, or unused bits that are
// not zero.
bool DecodeBase64(std::string_view text, std::string& bytes);

std::string EncodeBase64(std::string_view bytes);

}  // namespace trust
