// Traditional PKWARE encryption (APPNOTE 6.1), decryption side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zip {

constexpr std::size_t kEncryptionHeaderSize = 12;

class TraditionalDecryptor {
 public:
  explicit TraditionalDecryptor(const std::string& password);
  // Works in place and continues from the previous call's keys; use a new object for each entry,
  // beginning with its encryption header.
  void Decrypt(std::uint8_t* data, std::size_t size);

 private:
  void UpdateKeys(std::uint8_t plain);

  std::uint32_t keys_[3];
};

}  // namespace zip
