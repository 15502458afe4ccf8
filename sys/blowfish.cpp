/*
 * Runs a 64-bit block, held as two 32-bit halves, through a Feistel network whose subkeys and
 * S-boxes are the object's only state. The constructor loads the starting tables, ExpandKey mixes
 * a key into them by running EncryptBlock on itself, and the block routines then only read them. A
 * second ExpandKey builds on the first instead of starting over.
 */
#include "sys/blowfish.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "sys/blowfish_pi.inc"

namespace sys {

Blowfish::Blowfish() {
  std::copy(std::begin(blowfish_pi::kP), std::end(blowfish_pi::kP), p_);
  std::copy(std::begin(blowfish_pi::kS0), std::end(blowfish_pi::kS0), s_[0]);
  std::copy(std::begin(blowfish_pi::kS1), std::end(blowfish_pi::kS1), s_[1]);
  std::copy(std::begin(blowfish_pi::kS2), std::end(blowfish_pi::kS2), s_[2]);
  std::copy(std::begin(blowfish_pi::kS3), std::end(blowfish_pi::kS3), s_[3]);
}

std::uint32_t Blowfish::F(std::uint32_t x) const {
  const std::uint32_t a = s_[0][x >> 24];
  const std::uint32_t b = s_[1][(x >> 16) & 0xFF];
  const std::uint32_t c = s_[2][(x >> 8) & 0xFF];
  const std::uint32_t d = s_[3][x & 0xFF];
  return ((a + b) ^ c) + d;
}

void Blowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = 0; i < kRounds; ++i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  // Undoes the loop's last swap, so that DecryptBlock, the same network with the subkeys taken
  // from 17 down to 0, retraces the rounds.
  std::swap(l, r);
  r ^= p_[kRounds];
  l ^= p_[kRounds + 1];
  left = l;
  right = r;
}

void Blowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = kRounds + 1; i > 1; --i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void Blowfish::ExpandKey(const std::uint8_t* key, std::size_t length) {
  if (key == nullptr || length == 0) return;
  std::size_t next = 0;
  for (std::uint32_t& entry : p_) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      // A key shorter than P wraps round: bytes 01 02 03 give the words 01020301, then 02030102.
      word = (word << 8) | key[next];
      next = (next + 1) % length;
    }
    entry ^= word;
  }
  std::uint32_t l = 0;
  std::uint32_t r = 0;
  for (int i = 0; i < kRounds + 2; i += 2) {
    // l and r carry over between calls, and each stored pair already affects the next encryption,
    // so the order of these writes is part of the result.
    EncryptBlock(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
}

}  // namespace sys
