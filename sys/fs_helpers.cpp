#include "sys/fs_helpers.h"

#include <windows.h>

#include "sys/handles.h"
#include "sys/tree_entry.h"

namespace {

constexpr DWORD kPathChars = MAX_PATH;  // fixed buffers, terminator included

static_assert(sys::kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY, "attribute bits");
static_assert(sys::kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT, "attribute bits");

using TreeRemover = void (*)(const std::wstring&);

void ApplyTreeAction(sys::TreeEntryAction action, const std::wstring& path, TreeRemover removeTree) {
  switch (action) {
    case sys::TreeEntryAction::kLeave:
      break;
    case sys::TreeEntryAction::kRemoveTree:
      removeTree(path);
      break;
    case sys::TreeEntryAction::kRemoveFolderLink:
      ::RemoveDirectoryW(path.c_str());
      break;
    case sys::TreeEntryAction::kDeleteFile:
      ::DeleteFileW(path.c_str());  // read-only or in use: left as it is
      break;
  }
}

// When folder itself is a junction or symbolic link, removes the link alone.
bool RemovedAsLink(std::wstring folder) {
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  ApplyTreeAction(sys::ActionForTreeEntry(L"", attributes, false), folder, nullptr);
  return true;
}

}  // namespace

bool DeleteDirectoryTree(const std::wstring& folder) {
  if (RemovedAsLink(folder)) return true;
  std::wstring base = folder;
  if (base.empty() || base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW entry;
  {
    sys::UniqueFindHandle find(::FindFirstFileW((base + L"*.*").c_str(), &entry));
    if (!find) return false;
    do {
      ApplyTreeAction(sys::ActionForTreeEntry(entry.cFileName, entry.dwFileAttributes, false),
                      base + entry.cFileName, [](const std::wstring& path) { DeleteDirectoryTree(path); });
    } while (::FindNextFileW(find.get(), &entry));
  }
  ::RemoveDirectoryW(folder.c_str());
  return true;
}

void RemoveFolderTree(const std::wstring& folder) {
  if (RemovedAsLink(folder)) return;
  // Paths beyond the fixed buffer are left alone rather than cut short.
  const std::wstring pattern = folder + L"\\*.*";
  if (pattern.size() >= kPathChars) return;
  WIN32_FIND_DATAW entry;
  {
    sys::UniqueFindHandle find(::FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return;
    do {
      const std::wstring path = folder + L"\\" + entry.cFileName;
      if (path.size() >= kPathChars) continue;
      ApplyTreeAction(sys::ActionForTreeEntry(entry.cFileName, entry.dwFileAttributes, true), path, RemoveFolderTree);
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

void WriteCurrentVersion(const std::wstring& folder, const std::wstring& version) {
  ::WritePrivateProfileStringW(L"VersionInfo", L"CurrentVersion", version.c_str(),
                               (folder + L"\\version.ini").c_str());
}
