// SHA-256 of a file's bytes, by the system's crypto API.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace net {

using Sha256 = std::array<std::uint8_t, 32>;

// Reads file from its start to its end. False, last error set, when it
// cannot be read or hashed.
bool Sha256OfFile(HANDLE file, Sha256& digest);

}  // namespace net
