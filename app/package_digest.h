// The package's optional SHA-256 in update.cfg ([Update] zip_sha256): 64
// hexadecimal digits, either case. No Windows API here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace app {

using PackageDigest = std::array<std::uint8_t, 32>;

enum class DigestSetting {
  kAbsent,     // no key, or an empty value: nothing is checked
  kMalformed,  // not 64 hexadecimal digits: nothing is checked, logged once
  kPresent,
};

DigestSetting ParsePackageDigest(std::wstring_view text, PackageDigest& digest);

}  // namespace app
