#include "sys/user_dirs.h"

#include <windows.h>
#include <dbghelp.h>
#include <shlobj.h>

#include "sys/text_codec.h"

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
  return ::MakeSureDirectoryPathExists(WideToThreadAcp(path).c_str()) ? 1 : 0;
}
