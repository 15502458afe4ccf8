#include "sys/fs_helpers.h"

#include <windows.h>

#include "sys/handles.h"
#include "sys/long_path.h"
#include "sys/pinned_path.h"
#include "sys/tree_entry.h"

namespace {

constexpr DWORD kPathChars = MAX_PATH;  // fixed buffers, terminator included

constexpr DWORD kDeleteAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

bool Has(std::uint32_t attributes, DWORD bit) { return (attributes & bit) != 0; }

// Deletes a real folder (now empty) or the link standing at path, through the
// handle it is checked by.
void DeleteEmptiedFolder(const std::wstring& path) {
  const sys::UniqueHandle entry = sys::OpenNoFollow(path, kDeleteAccess, sys::kShareAll);
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!entry || !sys::QueryEntry(entry.get(), attributes, links)) return;
  if (Has(attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) sys::DeleteByHandle(entry.get());
}

bool EmptyAndDelete(const std::wstring& folder, bool keepDotNames, bool limitPaths);

// One listed entry: opened without following a link and judged by that
// handle, not by what the listing said a moment before.
void RemoveEntry(const std::wstring& path, const wchar_t* name, bool keepDotNames, bool limitPaths) {
  sys::UniqueHandle entry = sys::OpenNoFollow(path, kDeleteAccess, sys::kShareAll);
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!entry || !sys::QueryEntry(entry.get(), attributes, links)) return;  // in use or denied: left as it is
  switch (sys::ActionForTreeEntry(name, attributes, keepDotNames)) {
    case sys::TreeEntryAction::kLeave:
      break;
    case sys::TreeEntryAction::kRemoveTree:
      entry.reset();  // the listing needs the folder without a pending delete
      EmptyAndDelete(path, keepDotNames, limitPaths);
      break;
    case sys::TreeEntryAction::kRemoveFolderLink:
    case sys::TreeEntryAction::kDeleteFile:
      sys::DeleteByHandle(entry.get());  // read-only: left as it is
      break;
  }
}

// Empties folder while it is held (nothing can swap it for a link
// meanwhile), then deletes it. False when it cannot be listed. limitPaths:
// paths beyond the fixed buffer are left alone rather than cut short.
bool EmptyAndDelete(const std::wstring& folder, bool keepDotNames, bool limitPaths) {
  const std::wstring pattern = folder + L"\\*.*";
  if (limitPaths && pattern.size() >= kPathChars) return false;
  {
    const sys::UniqueHandle held = sys::HoldFolder(folder);
    std::uint32_t attributes = 0;
    std::uint32_t links = 0;
    if (!held || !sys::QueryEntry(held.get(), attributes, links) || Has(attributes, FILE_ATTRIBUTE_REPARSE_POINT)) {
      return false;
    }
    WIN32_FIND_DATAW entry;
    sys::UniqueFindHandle find(::FindFirstFileW(sys::LongPathForm(pattern).c_str(), &entry));
    if (!find) return false;
    do {
      const std::wstring path = folder + L"\\" + entry.cFileName;
      if (limitPaths && path.size() >= kPathChars) continue;
      if (sys::ActionForTreeEntry(entry.cFileName, entry.dwFileAttributes, keepDotNames) ==
          sys::TreeEntryAction::kLeave) {
        continue;
      }
      RemoveEntry(path, entry.cFileName, keepDotNames, limitPaths);
    } while (::FindNextFileW(find.get(), &entry));
  }
  DeleteEmptiedFolder(folder);
  return true;
}

// The folders above folder are held and checked (sys/pinned_path.h); a
// folder that is itself a junction or symbolic link is removed as the link.
bool RemoveTree(std::wstring folder, bool keepDotNames, bool limitPaths) {
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  const sys::PinnedPath parents(folder, false);
  if (!parents.held()) return false;
  {
    const sys::UniqueHandle entry = sys::OpenNoFollow(folder, kDeleteAccess, sys::kShareAll);
    std::uint32_t attributes = 0;
    std::uint32_t links = 0;
    if (!entry || !sys::QueryEntry(entry.get(), attributes, links)) return false;
    if (Has(attributes, FILE_ATTRIBUTE_REPARSE_POINT)) {
      sys::DeleteByHandle(entry.get());
      return true;
    }
    if (!Has(attributes, FILE_ATTRIBUTE_DIRECTORY)) return false;
  }
  return EmptyAndDelete(folder, keepDotNames, limitPaths);
}

}  // namespace

bool DeleteDirectoryTree(const std::wstring& folder) { return RemoveTree(folder, false, false); }

void RemoveFolderTree(const std::wstring& folder) { RemoveTree(folder, true, true); }

std::wstring GetModuleDir() {
  wchar_t buffer[kPathChars] = {};
  ::GetModuleFileNameW(::GetModuleHandleW(nullptr), buffer, kPathChars);
  const std::wstring path(buffer);
  const std::size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void WriteCurrentVersion(const std::wstring& folder, const std::wstring& version) {
  sys::WriteUserProfileString(folder + L"\\version.ini", L"VersionInfo", L"CurrentVersion", version.c_str());
}
