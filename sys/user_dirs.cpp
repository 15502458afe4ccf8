#include "sys/user_dirs.h"

#include <windows.h>
#include <shlobj.h>

#include <mutex>

#include "sys/directory_chain.h"

namespace {

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The log writer, the UI thread and the download threads all create folders;
// one at a time keeps their chains from tripping over each other.
std::mutex& FolderCreationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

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
  const std::vector<std::wstring> chain = sys::DirectoryChain(path);
  const std::lock_guard<std::mutex> lock(FolderCreationMutex());
  for (const std::wstring& folder : chain) {
    if (IsDirectory(folder) || ::CreateDirectoryW(folder.c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    if (IsDirectory(folder)) continue;  // made meanwhile by another process
    ::SetLastError(error);
    return 0;
  }
  return 1;
}
