// Type codes of a JCE head (its low four bits). Shared by writer and reader.
#pragma once

#include <cstdint>

namespace taf {

enum JceType : std::uint8_t {
  kJceChar = 0,
  kJceShort = 1,
  kJceInt32 = 2,
  kJceInt64 = 3,
  kJceFloat = 4,
  kJceDouble = 5,
  kJceString1 = 6,
  kJceString4 = 7,
  kJceMap = 8,
  kJceList = 9,
  kJceStructBegin = 10,
  kJceStructEnd = 11,
  kJceZero = 12,
  kJceBytes = 13,
  kJceSkipCounted = 14,  // never written: a count byte, then that many bytes
  kJceInvalid = 15,
};

// Longest string either side accepts: 100 MiB.
inline constexpr std::uint32_t kJceMaxStringLength = 104857600;

}  // namespace taf
