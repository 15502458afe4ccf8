// A package's SHA-256 as update.cfg gives it (zip_sha256, or a [Packages]
// entry): 64 hexadecimal digits, either case, white space around them trimmed
// by ReadUpdateCfg. No Windows API here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace app {

using PackageDigest = std::array<std::uint8_t, 32>;

enum class DigestSetting {
  kAbsent,     // no key, or an empty value: nothing is checked (a build with keys stops)
  kMalformed,  // present, but not 64 hexadecimal digits: the installation stops
  kPresent,    // the package is checked against it
};

// digest is written only for kPresent.
DigestSetting ParsePackageDigest(std::wstring_view text, PackageDigest& digest);

}  // namespace app
