// The scrambled version value kept in the uninstall entry (PublishVersion):
// the version text in one 16-byte buffer, Blowfish-encrypted as two blocks
// with a key prepared in two passes, written as 32 upper-case hex digits.
// Byte-level only; sys/version_text.h does the UTF-16 side.
#pragma once

#include <cstdint>
#include <string>

#include "sys/blowfish.h"

namespace sys {

inline constexpr std::size_t kVersionBufferBytes = 16;

// Blowfish keyed with programKey (15 characters and the terminator), then
// keyed again, on top of that state, with programKey encrypted by it. Blocks
// are read and stored as two little-endian 32-bit halves.
Blowfish MakeVersionCipher(const char (&programKey)[16]);

// text (1 to 16 bytes), a zero byte when it fits, then filler bytes drawn
// from a generator seeded with fillerSeed; "" for empty or longer text.
std::string ScrambleVersionBytes(const std::string& text, const char (&programKey)[16], std::uint32_t fillerSeed);

// The bytes before the first zero byte of the decrypted buffer. hex holds up
// to 32 digits of either case; a shorter text leaves zero bytes at the end.
// "" for empty or longer text, an odd number of digits or a non-hex character.
std::string UnscrambleVersionHex(const std::string& hex, const char (&programKey)[16]);

}  // namespace sys
