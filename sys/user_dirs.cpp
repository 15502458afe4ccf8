#include "sys/user_dirs.h"

#include <windows.h>
#include <dbghelp.h>
#include <shlobj.h>

const std::wstring& GetUserDataDir() {
  static const std::wstring dir = [] {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE)) buffer[0] = L'\0';
    return std::wstring(buffer) + L"\\LanQi_lite\\";
  }();
  return dir;
}

const std::wstring& GetUpdateDir() {
  static const std::wstring dir = GetUserDataDir() + L"update\\";
  return dir;
}

int EnsureDirectoryExists(const std::wstring& path) {
  const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return 0;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, path.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  return ::MakeSureDirectoryPathExists(narrow.c_str()) ? 1 : 0;
}
