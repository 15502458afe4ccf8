#include "app/package_digest.h"

namespace app {
namespace {

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

DigestSetting ParsePackageDigest(std::wstring_view text, PackageDigest& digest) {
  if (text.empty()) return DigestSetting::kAbsent;
  if (text.size() != digest.size() * 2) return DigestSetting::kMalformed;
  // Filled apart from digest, so a bad digit halfway leaves the caller's value untouched.
  PackageDigest parsed = {};
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return DigestSetting::kMalformed;
    // For example, "3f" gives 3 * 16 + 15 = 63.
    parsed[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  digest = parsed;
  return DigestSetting::kPresent;
}

}  // namespace app
