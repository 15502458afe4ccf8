// SHA-256 by the system's crypto API (CNG): of bytes as they come, or of a
// file's bytes.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "sys/cng_handles.h"

namespace net {

using Sha256 = std::array<std::uint8_t, 32>;

class Sha256Hasher {
 public:
  Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  // False, last error set, once hashing failed; every later call fails too.
  bool Add(const void* data, std::size_t size);
  // The digest of everything added; once.
  bool Finish(Sha256& digest);

 private:
  sys::UniqueCngAlgorithm algorithm_;
  sys::UniqueCngHash hash_;
};

// Reads file from its start to its end. False, last error set, when it
// cannot be read or hashed.
bool Sha256OfFile(HANDLE file, Sha256& digest);

}  // namespace net
