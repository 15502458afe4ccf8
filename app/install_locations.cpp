#include "app/install_locations.h"

#include <cstdint>
#include <utility>

#include "app/text_util.h"

namespace app {

// The comparison is exact: "ga", an empty channel or another name gives the beta folder.
std::wstring ChannelFolder(std::string_view channel) { return channel == "GA" ? L"LANQI" : L"LANQIbeta"; }

std::wstring ServerBase(std::wstring_view baseUrl, std::string_view channel) {
  // The folder follows baseUrl directly, with no slash put between them.
  return std::wstring(baseUrl) + ChannelFolder(channel);
}

std::wstring UpdateCfgUrl(std::wstring_view serverBase) {
  return std::wstring(serverBase) + L"/" + kUpdateCfgName;
}

std::wstring UpdateCfgSigUrl(std::wstring_view serverBase) {
  return std::wstring(serverBase) + L"/" + kUpdateCfgSigName;
}

std::wstring PackageUrl(std::wstring_view serverBase, std::wstring_view packageName) {
  std::wstring encoded;
  // A name that cannot be encoded gives an empty address, which callers have to check for before
  // downloading.
  if (!PercentEncodePathSegment(packageName, encoded)) return L"";
  return std::wstring(serverBase) + L"/zip_packge/" + encoded;
}

// Encodes text as UTF-8 and escapes each byte outside the unreserved set. A slash becomes %2F and
// so does not start a new segment; a percent sign becomes %25, so a name that is already encoded
// would be encoded twice. out is assigned only on success and keeps its old value otherwise.
bool PercentEncodePathSegment(std::wstring_view text, std::wstring& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring encoded;
  // Just a starting size: a character of three UTF-8 bytes needs nine places.
  encoded.reserve(text.size() * 3);
  const auto put = [&encoded](std::uint32_t byte) {
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      encoded += static_cast<wchar_t>(byte);
    } else {
      encoded += L'%';
      encoded += static_cast<wchar_t>(kHex[byte >> 4]);
      encoded += static_cast<wchar_t>(kHex[byte & 0xF]);
    }
  };
  // The loop has no step of its own: NextCodePoint has to move i forward.
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t c = NextCodePoint(text, i);
    if (c < 0) return false;
    const auto cp = static_cast<std::uint32_t>(c);
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes: U+4E2D splits into 4, 0x38 and 0x2D and gives %E4%B8%AD.
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  out = std::move(encoded);
  return true;
}

std::wstring TempUpdateCfgPath(std::wstring_view tempDir) {
  return JoinPath(JoinPath(tempDir, L"qvapp"), kUpdateCfgName);
}

std::wstring TempUpdateCfgSigPath(std::wstring_view tempDir) {
  return JoinPath(JoinPath(tempDir, L"qvapp"), kUpdateCfgSigName);
}

std::wstring TypeCfgPath(std::wstring_view moduleDir) { return JoinPath(moduleDir, L"type.cfg"); }

std::wstring UpdateDirFile(std::wstring_view updateDir, std::wstring_view name) { return JoinPath(updateDir, name); }

std::wstring PackageArchivePath(std::wstring_view installDir) { return JoinPath(installDir, L"QVBETA_PACKGE.zip"); }

std::wstring InstallDirWithSlash(std::wstring_view installDir) { return JoinPath(installDir, L""); }

std::wstring PackageDigestPath(std::wstring_view installDir) { return JoinPath(installDir, kDigestName); }

std::wstring ClientExePath(std::wstring_view installDir) { return JoinPath(installDir, L"bin\\lanqi.exe"); }

}  // namespace app
