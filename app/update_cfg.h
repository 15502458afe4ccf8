// The server's update.cfg and the optional type.cfg next to the installer,
// and the choice of the package name. Both files come from outside the
// program; they are read as ProfileText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/profile_text.h"

namespace app {

// Every key of update.cfg the installer reads, with its default.
struct UpdateCfg {
  std::uint32_t appSize = 0;      // [Update] AppSize: megabytes the client needs
  std::uint32_t forceUpdate = 0;  // [Update] ForceUpdate: read, no effect
  std::int32_t version = 0;       // [Version] Version as a number (0 to INT32_MAX)
  std::wstring oldNames;          // [Version] OldName: former names joined by "|"
  std::wstring newName;           // [Version] NewName: display name
  // Read by the package thread and the finishing step: trimmed.
  std::wstring zipPackage;         // [Version] zip_packge
  std::wstring verNo;              // [Version] VerNo
  std::wstring versionText = L"last";  // [Version] Version as text
};

UpdateCfg ReadUpdateCfg(const ProfileText& cfg);

// [type] zipname of type.cfg, trimmed; "" when missing.
std::wstring ReadTypeCfgZipName(const ProfileText& cfg);

// typeZipName when not empty (pass "" when type.cfg does not exist), else
// update.cfg's zip_packge. "" means the server is misconfigured.
std::wstring ChoosePackageName(std::wstring_view typeZipName, std::wstring_view updateZipPackage);

}  // namespace app
