#include "sys/user_dirs.h"

#include <windows.h>
#include <shlobj.h>

#include "sys/pinned_path.h"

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
  // Below a per-user folder the chain is made and checked by handle; the
  // folders are let go again at once, so callers that then write there go
  // through sys::PinnedPath themselves.
  const std::wstring folder = sys::DirectoryPartOf(path);
  if (folder.empty()) return 1;  // a bare name: nothing to make
  return sys::PinnedPath::Folder(folder, true).held() ? 1 : 0;
}
