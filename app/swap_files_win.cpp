#include "app/swap_files_win.h"

#include <windows.h>

namespace app {

bool WindowsSwapFiles::Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WindowsSwapFiles::Move(const std::wstring& from, const std::wstring& to) {
  // Neither MOVEFILE_REPLACE_EXISTING nor MOVEFILE_COPY_ALLOWED: a file in
  // the way or another volume is a failure, never a half-done copy.
  return ::MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
}

bool WindowsSwapFiles::MakeFolders(const std::wstring& path) {
  if (path.empty()) return true;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 2 && !MakeFolders(path.substr(0, slash))) return false;
  return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace app
