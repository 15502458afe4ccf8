#include "app/installed_version.h"

#include "app/installer_texts.h"
#include "sys/module_name.h"

namespace app {

ExistingInstall JudgeExistingInstall(std::wstring_view uninstallString, std::wstring_view installedVersionText,
                                     bool uninstallerExists, std::int32_t serverVersion) {
  ExistingInstall result;
  if (uninstallString.empty()) return result;
  const std::size_t slash = uninstallString.rfind(L'\\');
  if (slash != std::wstring_view::npos) result.directory = std::wstring(uninstallString.substr(0, slash));
  const int installed = sys::ParseIntLikeWtoi(std::wstring(installedVersionText));
  if (installed != 0 && uninstallerExists) {
    result.oldVersionInstalled = installed < serverVersion;
    result.sameVersionInstalled = !result.oldVersionInstalled;
  }
  return result;
}

const wchar_t* OverwriteQuestion(const ExistingInstall& installed) {
  if (installed.oldVersionInstalled) return kTextOldVersionInstalled;
  if (installed.sameVersionInstalled) return kTextSameVersionInstalled;
  return nullptr;
}

std::wstring ProposedInstallDir(std::wstring_view existingDir, std::wstring_view defaultDir) {
  return std::wstring(existingDir.empty() ? defaultDir : existingDir);
}

}  // namespace app
