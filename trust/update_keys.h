// The publisher's public keys that the build holds (LANQI_UPDATE_PUBLIC_KEYS,
// cmake/UpdateKeys.cmake): ECDSA P-256 points, each with its key id. More
// than one lets a key be rotated: installers built with the old and the new
// key take update.cfg signed by either.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trust/signature_line.h"

namespace trust {

struct UpdateKey {
  char id[kKeyIdDigits + 1];           // lower-case hex, terminated
  std::array<std::uint8_t, 64> point;  // X || Y, big-endian
};

struct UpdateKeySet {
  const UpdateKey* keys = nullptr;
  std::size_t count = 0;

  bool Empty() const { return count == 0; }
  // The key of that id, or null.
  const UpdateKey* Find(std::string_view id) const;
};

// The build's keys; empty when it was given none, and update.cfg is then
// taken unsigned, as by installers before signatures.
UpdateKeySet BuildUpdateKeys();

}  // namespace trust
