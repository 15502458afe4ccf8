#include "sys/fs_helpers.h"

#include <windows.h>

#include <vector>

#include "sys/open_entry.h"
#include "sys/pinned_path.h"
#include "sys/tree_entry.h"
#include "sys/user_files.h"

namespace {

constexpr DWORD kPathChars = MAX_PATH;  // fixed buffers, terminator included

constexpr DWORD kDeleteAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// A folder being emptied: listed, entered and at last deleted through this
// one handle, held without FILE_SHARE_DELETE meanwhile.
constexpr DWORD kEmptyAccess = kDeleteAccess | FILE_LIST_DIRECTORY | FILE_TRAVERSE;
constexpr DWORD kEmptyShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool Has(std::uint32_t attributes, DWORD bit) { return (attributes & bit) != 0; }
bool IsRealFolder(std::uint32_t attributes) {
  return Has(attributes, FILE_ATTRIBUTE_DIRECTORY) && !Has(attributes, FILE_ATTRIBUTE_REPARSE_POINT);
}

bool EmptyAndDelete(HANDLE folder, const std::wstring& path, bool keepDotNames, bool limitPaths);

// One listed entry: opened in its folder without following a link and
// judged by that handle, not by what the listing said a moment before.
void RemoveEntry(HANDLE parent, const std::wstring& path, const sys::ListedEntry& listed, bool keepDotNames,
                 bool limitPaths) {
  // Only what the listing called a real folder is opened for listing too: a
  // file is deleted with no more access than that takes.
  const bool listable = IsRealFolder(listed.attributes);
  const sys::OpenedEntry entry = sys::OpenEntryIn(parent, listed.name, listable ? kEmptyAccess : kDeleteAccess,
                                                  listable ? kEmptyShare : sys::kShareAll);
  if (!entry) return;  // in use or denied: left as it is
  switch (sys::ActionForTreeEntry(listed.name, entry.attributes, keepDotNames)) {
    case sys::TreeEntryAction::kLeave:
      break;
    case sys::TreeEntryAction::kRemoveTree:
      if (listable) EmptyAndDelete(entry.handle.get(), path, keepDotNames, limitPaths);
      break;  // a file became a folder since the listing: left for now
    case sys::TreeEntryAction::kRemoveFolderLink:
    case sys::TreeEntryAction::kDeleteFile:
      sys::DeleteByHandle(entry.handle.get());  // read-only: left as it is
      break;
  }
}

// Empties the folder held by its handle (nothing can swap it for a link
// meanwhile, and nothing in it is reached by path), then deletes it. False
// when it cannot be listed. limitPaths: entries whose paths would pass the
// fixed buffer are left alone rather than cut short.
bool EmptyAndDelete(HANDLE folder, const std::wstring& path, bool keepDotNames, bool limitPaths) {
  if (limitPaths && (path + L"\\*.*").size() >= kPathChars) return false;
  std::vector<sys::ListedEntry> entries;
  if (!sys::ListFolder(folder, entries)) return false;
  for (const sys::ListedEntry& listed : entries) {
    const std::wstring child = path + L"\\" + listed.name;
    if (limitPaths && child.size() >= kPathChars) continue;
    if (sys::ActionForTreeEntry(listed.name, listed.attributes, keepDotNames) == sys::TreeEntryAction::kLeave) {
      continue;
    }
    RemoveEntry(folder, child, listed, keepDotNames, limitPaths);
  }
  sys::DeleteByHandle(folder);  // fails while something is left in it
  return true;
}

// The folders above folder are held and checked (sys/pinned_path.h); a
// folder that is itself a junction or symbolic link is removed as the link.
bool RemoveTree(std::wstring folder, bool keepDotNames, bool limitPaths) {
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  const sys::PinnedPath parents(folder, false);
  const sys::OpenedEntry entry = parents.OpenEntry(kEmptyAccess, kEmptyShare);
  if (!entry) return false;
  if (Has(entry.attributes, FILE_ATTRIBUTE_REPARSE_POINT)) {
    sys::DeleteByHandle(entry.handle.get());
    return true;
  }
  if (!Has(entry.attributes, FILE_ATTRIBUTE_DIRECTORY)) return false;
  return EmptyAndDelete(entry.handle.get(), folder, keepDotNames, limitPaths);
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
