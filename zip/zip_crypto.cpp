/*
 * Undoes the traditional cipher as a byte stream. The password stirs three keys, which then yield
 * one mask byte per data byte and are stirred again by the decrypted result. Data must therefore
 * pass through in order, without gaps.
 */
#include "zip/zip_crypto.h"

#include <zlib.h>

namespace zip {

namespace {

std::uint32_t Crc32Step(std::uint32_t crc, std::uint8_t byte) {
  static const z_crc_t* const table = get_crc_table();
  return static_cast<std::uint32_t>(table[(crc ^ byte) & 0xff]) ^ (crc >> 8);
}

}  // namespace

TraditionalDecryptor::TraditionalDecryptor(const std::string& password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (const char c : password) UpdateKeys(static_cast<std::uint8_t>(c));
}

void TraditionalDecryptor::UpdateKeys(std::uint8_t plain) {
  keys_[0] = Crc32Step(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
  keys_[2] = Crc32Step(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

void TraditionalDecryptor::Decrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint32_t temp = (keys_[2] & 0xffff) | 2;
    data[i] = static_cast<std::uint8_t>(data[i] ^ ((temp * (temp ^ 1)) >> 8));
    // Takes the plain byte, so it has to follow the XOR above.
    UpdateKeys(data[i]);
  }
}

}  // namespace zip
