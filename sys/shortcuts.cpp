#include "sys/shortcuts.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "sys/fs_helpers.h"
#include "sys/handles.h"
#include "sys/product_names.h"
#include "sys/public_function.h"
#include "sys/shell_folders.h"
#include "sys/shell_log.h"
#include "sys/taskbar_pin.h"
#include "sys/text_codec.h"
#include "sys/user_dirs.h"

namespace {

constexpr std::size_t kShortcutPathChars = MAX_PATH - 1;
constexpr int kGroupFolderAttempts = 3;
constexpr DWORD kGroupFolderRetryMs = 100;

std::wstring ShortcutIn(const std::wstring& folder, const std::wstring& name) { return folder + L"\\" + name + L".lnk"; }

// The client's shortcut: bin\lanqi.exe, started in bin, with bin\logo.ico.
void CreateClientShortcut(const std::wstring& installDir, const std::wstring& folder, const std::wstring& name) {
  CreateShortcut(installDir + L"\\bin\\lanqi.exe", folder, name + L".lnk", installDir + L"\\bin",
                 installDir + L"\\bin\\logo.ico", 0);
}

void DeleteGroupIfPresent(const std::wstring& group) {
  if (::PathIsDirectoryW(group.c_str())) DeleteDirectoryTree(group);
}

}  // namespace

bool CreateShortcut(const std::wstring& target, const std::wstring& folder, const std::wstring& name,
                    const std::wstring& workingDirectory, const std::wstring& icon, int iconIndex) {
  const sys::ScopedCoInit com;
  sys::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return false;
  }
  sys::ComPtr<IPersistFile> file;
  if (FAILED(link.As(file))) return false;
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(workingDirectory.c_str());
  if (!icon.empty() && ::PathFileExistsW(icon.c_str())) link->SetIconLocation(icon.c_str(), iconIndex);
  link->SetShowCmd(SW_SHOWNORMAL);
  const std::wstring path = folder + L"\\" + name;
  if (path.size() > kShortcutPathChars) return false;  // would not fit the shell's path buffer
  return SUCCEEDED(file->Save(path.c_str(), TRUE));
}

bool DeleteFileLogged(const std::wstring& path) {
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const bool deleted = ::DeleteFileW(path.c_str()) != FALSE;
  sys::LogPathLine(L"删除文件【", path, deleted ? L"】成功" : L"】失败，确认未被其他进程访问，或有写权限");
  return deleted;
}

void DeleteTitleShortcut(const std::wstring& folder) { ::DeleteFileW(ShortcutIn(folder, kProductTitle).c_str()); }

void RemoveLegacyShortcuts() {
  const std::wstring title = kProductTitle;
  UnpinNamedShortcuts(GetQuickLaunchDir(), GetCommonDesktopDir(), title);
  for (const std::wstring& startMenu : {GetProgramsDir(0), GetProgramsDir(1), GetProgramsDir(2), GetCommonStartMenuDir()}) {
    RemoveFolderTree(startMenu + L"\\" + title);
  }
  for (const std::wstring& desktop :
       {GetDesktopDir(), GetCommonDesktopDirectory(), GetCommonDesktopDir(), GetQuickLaunchDir()}) {
    DeleteTitleShortcut(desktop);
  }
}

void CreateDesktopShortcut(const std::wstring& installDir) {
  const std::wstring& name = g_productName;
  const std::wstring userDesktop = GetDesktopDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  DeleteFileLogged(ShortcutIn(userDesktop, name));
  DeleteFileLogged(ShortcutIn(commonDesktop, name));
  for (const std::wstring& oldName : g_oldProductNames) {
    DeleteFileLogged(ShortcutIn(userDesktop, oldName));
    DeleteFileLogged(ShortcutIn(commonDesktop, oldName));
  }
  if (!EnsureDirectoryExists(commonDesktop + L"\\")) return;
  CreateClientShortcut(installDir, commonDesktop, name);
}

void CreateStartMenuShortcuts(const std::wstring& installDir) {
  const std::wstring& name = g_productName;
  const std::wstring userStartMenu = GetStartMenuDir();
  const std::wstring commonStartMenu = GetCommonStartMenuDir();
  for (const std::wstring& oldName : g_oldProductNames) {
    DeleteGroupIfPresent(userStartMenu + L"\\" + oldName);
    DeleteGroupIfPresent(commonStartMenu + L"\\" + oldName);
  }
  DeleteGroupIfPresent(userStartMenu + L"\\" + name);
  DeleteGroupIfPresent(commonStartMenu + L"\\" + name);

  const std::wstring group = commonStartMenu + L"\\" + name;
  for (int attempt = 1;; ++attempt) {
    if (EnsureDirectoryExists(group + L"\\")) break;
    const DWORD error = ::GetLastError();
    ::Sleep(kGroupFolderRetryMs);
    CPublicFunction::WriteLog("MakeSureDirectoryPathExists return FALSE CODE:" + std::to_string(static_cast<int>(error)) +
                              " : " + WideToThreadAcp(group));
    if (attempt == kGroupFolderAttempts) return;
  }
  CreateClientShortcut(installDir, group, name);
  CreateShortcut(installDir + L"\\uninstall.exe", group, L"卸载.lnk", installDir, installDir + L"\\bin\\logo.ico", 0);
}
