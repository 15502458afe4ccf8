// The Blowfish block cipher as published: 16 rounds, P-array and S-boxes
// initialised from the digits of pi. No Windows API; blocks are handed over
// as two 32-bit halves so callers choose how bytes map to words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

class Blowfish {
 public:
  // State from the digits of pi, not yet keyed.
  Blowfish();

  // The key schedule, applied to the current state: the key bytes (1 to 72,
  // cycled, taken big-endian four at a time) are XORed into P, then the
  // zero block is encrypted over and over to replace P and the S-boxes.
  // Called on a fresh object this is the standard schedule.
  void ExpandKey(const std::uint8_t* key, std::size_t length);

  void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

 private:
  static constexpr int kRounds = 16;

  std::uint32_t F(std::uint32_t x) const;

  std::uint32_t p_[kRounds + 2];
  std::uint32_t s_[4][256];
};

}  // namespace sys
