#include "sys/taskbar_pin.h"

#include <windows.h>
#include <shlwapi.h>

#include "sys/desktop_shell_start.h"
#include "sys/handles.h"
#include "sys/user_files.h"
#include "sys/product_names.h"
#include "sys/shell_folders.h"
#include "sys/shell_log.h"
#include "sys/taskbar_version.h"


bool IsTaskbarPinSupported() {
  // Both stay 0 when the module or its export can't be had; 0.0 makes 0 tenths, which is not above
  // 52, so the answer is then false.
  DWORD major = 0;
  DWORD minor = 0;
  const sys::UniqueModule ntdll(::LoadLibraryW(L"ntdll.dll"));
  if (ntdll) {
    using VersionNumbers = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
    const auto getVersionNumbers = reinterpret_cast<VersionNumbers>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll.get(), "RtlGetNtVersionNumbers")));
    DWORD build = 0;
    if (getVersionNumbers != nullptr) getVersionNumbers(&major, &minor, &build);
  }
  return sys::IsTaskbarPinVersion(major, minor);
}

namespace {

// verb on shortcut through the signed-in user's desktop shell, never from
// this elevated process: a verb run here would run the user's own class
// registration of it (HKCU\Software\Classes\lnkfile\shell\VERB\command)
// with our rights. Not at all where Windows has no such verbs any more.
// Logs which; true when the shell took it.
bool RunTaskbarVerb(DesktopShell& shell, const wchar_t* method, const wchar_t* verb, const std::wstring& shortcut, int show) {
  const std::wstring prefix = std::wstring(L"[") + method + L"] ";
  if (!IsTaskbarPinSupported()) {
    sys::LogPathLine((prefix + L"not run, this Windows has no taskbar verbs: ").c_str(), shortcut, L"");
    return false;
  }
  // A verb on a file that is not there fails in any shell; asking one costs
  // a round trip to explorer, four of them on a fresh installation.
  if (!::PathFileExistsW(shortcut.c_str())) {
    sys::LogPathLine((prefix + L"not run, no such shortcut: ").c_str(), shortcut, L"");
    return false;
  }
  switch (shell.Run(shortcut, L"", L"", verb, show)) {
    case DesktopShellResult::kDone:
      sys::LogPathLine((prefix + L"through the desktop shell, as the signed-in user: ").c_str(), shortcut, L"");
      return true;
    case DesktopShellResult::kRefused:
      sys::LogPathLine((prefix + L"refused by the desktop shell: ").c_str(), shortcut, L"");
      return false;
    case DesktopShellResult::kNoShell:
      break;
  }
  sys::LogPathLine((prefix + L"not run, no desktop shell of the signed-in user: ").c_str(), shortcut, L"");
  return false;
}

}  // namespace

bool PinToTaskbar(DesktopShell& shell, const std::wstring& shortcutPath) {
  if (!::PathFileExistsW(shortcutPath.c_str())) {
    sys::LogPathLine(L"快捷方式【", shortcutPath, L"】不存在，pin失败！");
    return false;
  }
  const bool pinned = RunTaskbarVerb(shell, L"PinToTaskbar", L"taskbarpin", shortcutPath, SW_SHOW);
  sys::LogPathLine(L"快捷方式【", shortcutPath, pinned ? L"】pin成功！" : L"】pin失败！");
  return pinned;
}

bool UnpinFromTaskbar(DesktopShell& shell, const std::wstring& shortcutPath, bool deleteFile) {
  const bool unpinned = RunTaskbarVerb(shell, L"UnpinFromTaskbar", L"taskbarunpin", shortcutPath, SW_HIDE);
  sys::LogPathLine(L"快捷方式【", shortcutPath, unpinned ? L"】unpin成功！" : L"】unpin失败！");
  if (deleteFile) sys::DeleteUserFile(shortcutPath);
  return unpinned;
}

void UnpinNamedShortcuts(DesktopShell& shell, const std::wstring& quickLaunch, const std::wstring& commonDesktop,
                         const std::wstring& name) {
  UnpinFromTaskbar(shell, quickLaunch + L"\\" + name + L".lnk", true);
  UnpinFromTaskbar(shell, commonDesktop + L"\\" + name + L".lnk", false);
}

void PinClientToTaskbar(DesktopShell& shell) {
  if (!IsTaskbarPinSupported()) return;
  const std::wstring quickLaunch = GetQuickLaunchDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  for (const std::wstring& oldName : g_oldProductNames) UnpinNamedShortcuts(shell, quickLaunch, commonDesktop, oldName);
  UnpinNamedShortcuts(shell, quickLaunch, commonDesktop, g_productName);
  PinToTaskbar(shell, commonDesktop + L"\\" + g_productName + L".lnk");
}
