/*
 * Turns a short version text into hex digits and back through a 16-byte buffer that is encrypted
 * or decrypted in place. Both directions build the same cipher from the program key and run the
 * same block loop, differing only in the Blowfish method handed to it. Input that doesn't fit the
 * format ends in an empty string before any cipher work.
 */
#include "sys/version_scramble.h"

#include <cstring>
#include <random>

namespace sys {

namespace {

constexpr std::size_t kBlockBytes = 8;

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes) {
  // Each byte is widened before the shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreLittleEndian(std::uint32_t word, std::uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

using BlockOperation = void (Blowfish::*)(std::uint32_t&, std::uint32_t&) const;

// One 8-byte block as two 32-bit halves, each little-endian.
void TransformBlock(const Blowfish& cipher, BlockOperation operation, std::uint8_t* block) {
  std::uint32_t left = LoadLittleEndian(block);
  std::uint32_t right = LoadLittleEndian(block + 4);
  (cipher.*operation)(left, right);
  StoreLittleEndian(left, block);
  StoreLittleEndian(right, block + 4);
}

// The array reference fixes the length at 16, so the loop runs at offsets 0 and 8.
// MakeVersionCipher can pass its key here only because that is 16 bytes long too.
void TransformBuffer(const Blowfish& cipher, BlockOperation operation, std::uint8_t (&buffer)[kVersionBufferBytes]) {
  for (std::size_t offset = 0; offset < kVersionBufferBytes; offset += kBlockBytes) {
    TransformBlock(cipher, operation, buffer + offset);
  }
}

}  // namespace

Blowfish MakeVersionCipher(const char (&programKey)[16]) {
  std::uint8_t key[sizeof(programKey)];
  std::memcpy(key, programKey, sizeof(key));
  Blowfish cipher;
  cipher.ExpandKey(key, sizeof(key));
  // Encrypts the local copy, leaving programKey as it was. The second ExpandKey has to run on this
  // same object, since it builds on the state the first one left.
  TransformBuffer(cipher, &Blowfish::EncryptBlock, key);
  cipher.ExpandKey(key, sizeof(key));
  return cipher;
}

std::string ScrambleVersionBytes(const std::string& text, const char (&programKey)[16], std::uint32_t fillerSeed) {
  if (text.empty() || text.size() > kVersionBufferBytes) return std::string();
  std::uint8_t buffer[kVersionBufferBytes] = {};
  std::memcpy(buffer, text.data(), text.size());
  std::minstd_rand filler(fillerSeed);
  // Starts one past the text so that the zero byte behind it survives as the end mark: 5 bytes of
  // text keep index 5 at zero and fill 6 to 15. With 15 or 16 bytes nothing is filled.
  for (std::size_t i = text.size() + 1; i < kVersionBufferBytes; ++i) {
    buffer[i] = static_cast<std::uint8_t>(filler() & 0xFF);
  }
  TransformBuffer(MakeVersionCipher(programKey), &Blowfish::EncryptBlock, buffer);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * kVersionBufferBytes);
  for (std::uint8_t byte : buffer) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

std::string UnscrambleVersionHex(const std::string& hex, const char (&programKey)[16]) {
  if (hex.empty() || hex.size() > 2 * kVersionBufferBytes || hex.size() % 2 != 0) return std::string();
  std::uint8_t buffer[kVersionBufferBytes] = {};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigitValue(hex[i]);
    const int low = HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::string();
    // The first digit of a pair is the high half: "4A" gives 4 << 4 | 10 = 0x4A.
    buffer[i / 2] = static_cast<std::uint8_t>(high << 4 | low);
  }
  TransformBuffer(MakeVersionCipher(programKey), &Blowfish::DecryptBlock, buffer);
  // The bound matters for a text of 16 bytes, which leaves no room for a zero byte.
  std::size_t length = 0;
  while (length < kVersionBufferBytes && buffer[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

}  // namespace sys
