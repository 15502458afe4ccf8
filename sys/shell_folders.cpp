/*
 * Finds shell folders in two ways and returns them as path strings. FolderOf serves the getters
 * that ask the shell, while GetCommonDesktopDir and GetCommonStartMenuDir read the registry
 * through GetShellFolderFromRegistry and turn to another getter when that folder is missing or not
 * writable. GetDefaultInstallDir stands apart: it asks the shell for Program Files and then the
 * environment.
 */
#include "sys/shell_folders.h"

#include <windows.h>
#include <io.h>
#include <shlobj.h>

#include "sys/handles.h"
#include "sys/registry_value.h"

namespace {

constexpr int kProgramsOfUser = 0;
constexpr int kStartMenuOfUser = 1;
constexpr wchar_t kShellFoldersPlain[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kShellFoldersWow64[] =
    L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr int kWriteAccessMode = 2;  // _waccess: write permission

std::wstring FolderOf(int csidl) {
  // The shell allocates this list and the caller has to free it, which the holder does on each
  // return.
  sys::UniqueCoTaskMem<ITEMIDLIST> idList;
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, idList.put())) || !idList) return std::wstring();
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(idList.get(), path)) return std::wstring();
  return path;
}

bool IsWritableFolder(const std::wstring& folder) { return _waccess(folder.c_str(), kWriteAccessMode) == 0; }

// The fallback comes as a function and not as a path, so its own lookup runs only when the
// registry's folder cannot be used.
std::wstring WritableRegistryFolderOr(const wchar_t* valueName, std::wstring (*fallback)()) {
  const std::wstring folder = GetShellFolderFromRegistry(valueName);
  if (folder.empty() || !IsWritableFolder(folder)) return fallback();
  return folder;
}

}  // namespace

std::wstring GetDesktopDir() { return FolderOf(CSIDL_DESKTOP); }

std::wstring GetQuickLaunchDir() {
  const std::wstring appData = FolderOf(CSIDL_APPDATA);
  // Without this test a failed lookup would give "\Microsoft\...", a path from the root of the
  // current drive.
  if (appData.empty()) return std::wstring();
  return appData + L"\\Microsoft\\Internet Explorer\\Quick Launch";
}

std::wstring GetStartMenuDir() { return FolderOf(CSIDL_STARTMENU); }

std::wstring GetProgramsDir(int kind) {
  if (kind == kProgramsOfUser) return FolderOf(CSIDL_PROGRAMS);
  if (kind == kStartMenuOfUser) return FolderOf(CSIDL_STARTMENU);
  return FolderOf(CSIDL_COMMON_PROGRAMS);
}

std::wstring GetCommonDesktopDirectory() { return FolderOf(CSIDL_COMMON_DESKTOPDIRECTORY); }

std::wstring GetCommonDesktopDir() { return WritableRegistryFolderOr(L"Common Desktop", GetDesktopDir); }

std::wstring GetCommonStartMenuDir() { return WritableRegistryFolderOr(L"Common Start Menu", GetQuickLaunchDir); }

std::wstring GetShellFolderFromRegistry(const std::wstring& valueName) {
  for (const wchar_t* keyPath : {kShellFoldersPlain, kShellFoldersWow64}) {
    sys::UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) continue;
    const std::wstring folder = sys::ReadStringValue(key.get(), valueName.c_str());
    // A value that is missing, empty or too long under the plain key also lets the Wow6432Node key
    // answer, not just a key that does not open.
    if (!folder.empty()) return folder;
  }
  return std::wstring();
}

std::wstring GetDefaultInstallDir() {
  wchar_t programFiles[MAX_PATH + 1] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, programFiles, CSIDL_PROGRAM_FILES, TRUE) || programFiles[0] == L'\0') {
    using NativeSystemInfo = void(WINAPI*)(LPSYSTEM_INFO);
    // Looked up at run time, so the program still loads where kernel32 does not export it.
    const auto getNativeSystemInfo = reinterpret_cast<NativeSystemInfo>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "GetNativeSystemInfo")));
    SYSTEM_INFO info = {};
    // On x64 Windows GetSystemInfo tells a 32-bit process that the processor is x86, which would
    // pick the wrong variable below; the native call comes first for that reason.
    if (getNativeSystemInfo != nullptr) {
      getNativeSystemInfo(&info);
    } else {
      ::GetSystemInfo(&info);
    }
    const bool is64Bit = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    const DWORD length =
        ::GetEnvironmentVariableW(is64Bit ? L"ProgramFiles(x86)" : L"ProgramFiles", programFiles, MAX_PATH + 1);
    // The buffer takes 261 characters with the terminator. A value of 260 fits and returns 260;
    // one of 261 returns the needed size, 262, and is dropped.
    if (length == 0 || length > MAX_PATH) programFiles[0] = L'\0';  // missing, or did not fit
  }
  return std::wstring(programFiles) + L"\\lanqi";
}
