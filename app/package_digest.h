// The package's optional SHA-256 in update.cfg ([Update] zip_sha256): 64
// hexadecimal digits, either case, white space around them trimmed by
// ReadUpdateCfg. No Windows API here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace app {

using PackageDigest = std::array<std::uint8_t, 32>;

enum class DigestSetting {
  kAbsent,     // no key, or an empty value: nothing is checked
  kMalformed,  // present, but not 64 hexadecimal digits: the installation stops
  kPresent,    // the package is checked against it
};

// digest is written only for kPresent.
DigestSetting ParsePackageDigest(std::wstring_view text, PackageDigest& digest);

// Whether the package thread may download: it needs a package name, and a
// zip_sha256 that is absent (nothing is checked) or 64 hexadecimal digits. A
// malformed one fails closed like a missing name: the server's configuration
// error ("服务器配置异常！"), the window closes, nothing is downloaded.
bool PackageConfigUsable(std::wstring_view packageName, DigestSetting digest);

}  // namespace app
