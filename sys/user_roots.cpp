#include "sys/user_roots.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "sys/shell_folders.h"

namespace sys {
namespace {

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
  return path;
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(path, length);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

using PathConversion = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);
std::wstring Converted(PathConversion convert, const std::wstring& path) {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = convert(path.c_str(), buffer, MAX_PATH + 1);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

// A folder that exists, as it was given and in its long and short forms:
// a path written in either lies below it.
void AddForms(const std::wstring& folder, std::vector<std::wstring>& forms) {
  if (!IsFolder(folder)) return;
  for (std::wstring form : {folder, Converted(::GetLongPathNameW, folder), Converted(::GetShortPathNameW, folder)}) {
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
  }
}

}  // namespace

const UserPlaces& ProcessUserPlaces() {
  static const UserPlaces places = [] {
    std::vector<std::wstring> found;
    for (const int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU,
                            CSIDL_PROGRAMS, CSIDL_COMMON_STARTMENU, CSIDL_COMMON_PROGRAMS,
                            CSIDL_COMMON_DESKTOPDIRECTORY}) {
      found.push_back(ShellFolder(csidl));
    }
    found.push_back(TempFolder());
    found.push_back(GetQuickLaunchDir());
    found.push_back(GetShellFolderFromRegistry(L"Common Desktop"));
    found.push_back(GetShellFolderFromRegistry(L"Common Start Menu"));
    // A root that is not there yet cannot be walked from: the longest root
    // above it (or the profile) takes its place, and its missing folders are
    // made on the way like any other.
    UserPlaces result;
    AddForms(ShellFolder(CSIDL_PROFILE), result.profile);
    for (const std::wstring& root : found) AddForms(root, result.roots);
    return result;
  }();
  return places;
}

std::wstring UserRootOf(const std::wstring& path) { return LongestRootOf(ProcessUserPlaces().roots, path); }

bool IsUserRoot(const std::wstring& folder) {
  // The longest root above folder\x is folder itself exactly when it is one.
  std::wstring root = UserRootOf(folder + L"\\x");
  std::wstring self = folder;
  while (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  while (!self.empty() && (self.back() == L'\\' || self.back() == L'/')) self.pop_back();
  return !root.empty() && root.size() == self.size();
}

}  // namespace sys
