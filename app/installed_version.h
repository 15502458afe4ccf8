// An earlier installation found through the uninstall entry: the directory it
// proposes and whether the overwrite question names an older or the same (or
// a newer) version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

struct ExistingInstall {
  std::wstring directory;  // "" when none was found
  bool oldVersionInstalled = false;
  bool sameVersionInstalled = false;
};

// The uninstaller's path in an UninstallString: the text between the quotes
// of the quoted form ("C:\Program Files\x\uninstall.exe", anything after the
// closing quote dropped), else the whole text as earlier installers wrote it,
// unquoted; surrounding white space is ignored.
std::wstring UninstallerPath(std::wstring_view uninstallString);

// uninstallString: the entry's UninstallString, quoted or not ("" when there is none);
// installedVersionText: GetInstalledVersion(); uninstallerExists: the
// uninstall command names an existing file (UninstallerPath); serverVersion: update.cfg's
// Version. An unreadable or zero installed version sets neither flag.
ExistingInstall JudgeExistingInstall(std::wstring_view uninstallString, std::wstring_view installedVersionText,
                                     bool uninstallerExists, std::int32_t serverVersion);

// The overwrite question of the install button: "已安装旧版本，是否覆盖安装？"
// for an older version, else "已安装最新版本，是否覆盖安装？" for the same or a
// newer one; nullptr when nothing is installed.
const wchar_t* OverwriteQuestion(const ExistingInstall& installed);

// The earlier directory when there is one, else the default install directory.
std::wstring ProposedInstallDir(std::wstring_view existingDir, std::wstring_view defaultDir);

}  // namespace app
