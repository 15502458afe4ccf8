/*
 * Turns an uninstall entry's text into a proposed directory and an overwrite question.
 * JudgeExistingInstall gets the path from UninstallerPath and fills the ExistingInstall that
 * OverwriteQuestion reads; whether the uninstaller exists is the caller's to find out.
 */
#include "app/installed_version.h"

#include "app/installer_texts.h"
#include "sys/module_name.h"

namespace app {

std::wstring UninstallerPath(std::wstring_view uninstallString) {
  constexpr std::wstring_view kSpace = L" \t";
  const std::size_t begin = uninstallString.find_first_not_of(kSpace);
  if (begin == std::wstring_view::npos) return std::wstring();
  std::wstring_view text = uninstallString.substr(begin);
  if (text.front() == L'"') {
    text.remove_prefix(1);
    // Without a closing quote, find gives npos and substr keeps the whole rest.
    return std::wstring(text.substr(0, text.find(L'"')));
  }
  // Inner spaces stay, since an unquoted path may hold them.
  return std::wstring(text.substr(0, text.find_last_not_of(kSpace) + 1));
}

ExistingInstall JudgeExistingInstall(std::wstring_view uninstallString, std::wstring_view installedVersionText,
                                     bool uninstallerExists, std::int32_t serverVersion) {
  ExistingInstall result;
  const std::wstring uninstaller = UninstallerPath(uninstallString);
  if (uninstaller.empty()) return result;
  const std::size_t slash = uninstaller.rfind(L'\\');
  // Set before the version check, so the directory is kept even when the uninstaller file is gone.
  if (slash != std::wstring::npos) result.directory = uninstaller.substr(0, slash);
  const int installed = sys::ParseIntLikeWtoi(std::wstring(installedVersionText));
  if (installed != 0 && uninstallerExists) {
    // With serverVersion 7, an installed 5 sets the old flag, 7 or 9 the same flag.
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
