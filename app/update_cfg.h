// The server's update.cfg and the optional type.cfg next to the installer,
// and the choice of the package name. Both files come from outside the
// program; they are read as ProfileText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/profile_text.h"

namespace app {

// Every key of update.cfg the installer reads, with its default.
struct UpdateCfg {
  std::uint32_t appSize = 0;      // [Update] AppSize: megabytes the client needs
  std::uint32_t forceUpdate = 0;  // [Update] ForceUpdate: read, no effect
  std::wstring zipSha256;         // [Update] zip_sha256: the package's SHA-256, trimmed
  std::int32_t version = 0;       // [Version] Version as a number (0 to INT32_MAX)
  std::wstring oldNames;          // [Version] OldName: former names joined by "|"
  std::wstring newName;           // [Version] NewName: display name
  // Read by the package thread and the finishing step: trimmed.
  std::wstring zipPackage;         // [Version] zip_packge
  std::wstring verNo;              // [Version] VerNo
  std::wstring versionText = L"last";  // [Version] Version as text
};

UpdateCfg ReadUpdateCfg(const ProfileText& cfg);

// update.cfg as received over TLS: every decision is taken from these bytes,
// held in memory; the copies on disk are for the client and never read back.
struct ReceivedUpdateCfg {
  std::string bytes;
  UpdateCfg cfg;  // what the bytes say
};
// update.cfg is a few hundred bytes; a larger body is refused.
inline constexpr std::size_t kUpdateCfgMaxBytes = 1 << 20;

// [type] zipname of type.cfg, trimmed; "" when missing.
std::wstring ReadTypeCfgZipName(const ProfileText& cfg);

// A name the package URL may end with: any one file name the server can
// hold (Chinese, spaces, "+", "(1)", "~", "%", "#", ...), which PackageUrl
// percent-encodes, so that it stays one segment of the path. Refused is only
// what could change the request or is no name: "", "." and "..", a "/" or
// "\\", a control character (below U+0020, and U+007F), invalid UTF-16 (a
// lone surrogate), more than kPackageNameMaxChars UTF-16 code units.
bool IsPlainPackageName(std::wstring_view name);
inline constexpr std::int64_t kPackageNameMaxChars = 259;

struct PackageChoice {
  std::wstring name;           // "" means the server is misconfigured
  bool typeRefused = false;    // type.cfg named something that is no plain name
  bool updateRefused = false;  // so did update.cfg's zip_packge
};

// typeZipName when it is a plain name (pass "" when type.cfg does not
// exist), else update.cfg's zip_packge when that is one, else "". Both are
// trimmed first; a refused name counts as empty.
PackageChoice ChoosePackageName(std::wstring_view typeZipName, std::wstring_view updateZipPackage);

}  // namespace app
