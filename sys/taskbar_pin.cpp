#include "sys/taskbar_pin.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "sys/handles.h"
#include "sys/user_files.h"
#include "sys/product_names.h"
#include "sys/shell_folders.h"
#include "sys/shell_log.h"
#include "sys/taskbar_version.h"

namespace {

bool ShellSucceeded(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

}  // namespace

bool IsTaskbarPinSupported() {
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

bool PinToTaskbar(const std::wstring& shortcutPath) {
  if (!::PathFileExistsW(shortcutPath.c_str())) {
    sys::LogPathLine(L"快捷方式【", shortcutPath, L"】不存在，pin失败！");
    return false;
  }
  const bool pinned =
      ShellSucceeded(::ShellExecuteW(nullptr, L"taskbarpin", shortcutPath.c_str(), nullptr, nullptr, SW_SHOW));
  sys::LogPathLine(L"快捷方式【", shortcutPath, pinned ? L"】pin成功！" : L"】pin失败！");
  return pinned;
}

bool UnpinFromTaskbar(const std::wstring& shortcutPath, bool deleteFile) {
  const bool unpinned =
      ShellSucceeded(::ShellExecuteW(nullptr, L"taskbarunpin", shortcutPath.c_str(), nullptr, nullptr, SW_HIDE));
  sys::LogPathLine(L"快捷方式【", shortcutPath, unpinned ? L"】unpin成功！" : L"】unpin失败！");
  if (deleteFile) sys::DeleteUserFile(shortcutPath);
  return unpinned;
}

void UnpinNamedShortcuts(const std::wstring& quickLaunch, const std::wstring& commonDesktop,
                         const std::wstring& name) {
  UnpinFromTaskbar(quickLaunch + L"\\" + name + L".lnk", true);
  UnpinFromTaskbar(commonDesktop + L"\\" + name + L".lnk", false);
}

void PinClientToTaskbar() {
  if (!IsTaskbarPinSupported()) return;
  const std::wstring quickLaunch = GetQuickLaunchDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  for (const std::wstring& oldName : g_oldProductNames) UnpinNamedShortcuts(quickLaunch, commonDesktop, oldName);
  UnpinNamedShortcuts(quickLaunch, commonDesktop, g_productName);
  PinToTaskbar(commonDesktop + L"\\" + g_productName + L".lnk");
}
