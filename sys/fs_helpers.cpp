#include "sys/fs_helpers.h"

#include <windows.h>

#include <cwctype>

#include "sys/handles.h"

namespace {

constexpr DWORD kPathChars = MAX_PATH;  // fixed buffers, terminator included

std::wstring Trim(const std::wstring& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::wstring ReadVersionKey(const std::wstring& file, const wchar_t* key, const wchar_t* fallback) {
  wchar_t buffer[kPathChars] = {};
  ::GetPrivateProfileStringW(L"Version", key, fallback, buffer, kPathChars, file.c_str());
  return Trim(buffer);
}

bool IsDotOrDotDot(const wchar_t* name) { return lstrcmpiW(name, L".") == 0 || lstrcmpiW(name, L"..") == 0; }

}  // namespace

bool DeleteDirectoryTree(const std::wstring& folder) {
  std::wstring base = folder;
  if (base.empty() || base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW entry;
  {
    sys::UniqueFindHandle find(::FindFirstFileW((base + L"*.*").c_str(), &entry));
    if (!find) return false;
    do {
      const std::wstring path = base + entry.cFileName;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!IsDotOrDotDot(entry.cFileName)) DeleteDirectoryTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.get(), &entry));
  }
  ::RemoveDirectoryW(folder.c_str());
  return true;
}

void RemoveFolderTree(const std::wstring& folder) {
  // Paths beyond the fixed buffer are left alone rather than cut short.
  const std::wstring pattern = folder + L"\\*.*";
  if (pattern.size() >= kPathChars) return;
  WIN32_FIND_DATAW entry;
  {
    sys::UniqueFindHandle find(::FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return;
    do {
      if (entry.cFileName[0] == L'.') continue;
      const std::wstring path = folder + L"\\" + entry.cFileName;
      if (path.size() >= kPathChars) continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolderTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.get(), &entry));
  }
  ::RemoveDirectoryW(folder.c_str());
}

std::wstring GetModuleDir() {
  wchar_t buffer[kPathChars] = {};
  ::GetModuleFileNameW(::GetModuleHandleW(nullptr), buffer, kPathChars);
  const std::wstring path(buffer);
  const std::size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring ReadUpdateVerNo(const std::wstring& folder) {
  return ReadVersionKey(folder + L"update.cfg", L"VerNo", L"");
}

std::wstring ReadUpdateVersion(const std::wstring& folder) {
  return ReadVersionKey(folder + L"\\update.cfg", L"Version", L"last");
}

void WriteCurrentVersion(const std::wstring& folder, std::wstring version) {
  if (version.empty()) version = ReadUpdateVersion(folder);
  ::WritePrivateProfileStringW(L"VersionInfo", L"CurrentVersion", version.c_str(),
                               (folder + L"\\version.ini").c_str());
}
