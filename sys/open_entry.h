// Opening one file-system entry without following a link, and telling what
// it is by the same handle: the idiom behind every write, deletion and
// access-list change the elevated installer makes where someone else may have
// planted a junction, symbolic link, mount point or second name of a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/handles.h"

namespace sys {

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An open entry with its attributes and link count, read by its handle.
struct OpenedEntry {
  UniqueHandle handle;
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  // The reparse tag of a reparse point (0 for others, and when it cannot be read).
  std::uint32_t reparseTag = 0;
  bool queried = false;  // attributes and links are known
  // Open and known.
  explicit operator bool() const { return handle.valid() && queried; }
};

// path opened without following a link (a folder too). disposition:
// OPEN_EXISTING, OPEN_ALWAYS or CREATE_NEW. Last error set when not opened;
// opened but not queried (queried false, last error set) for what keeps no
// file information (a device).
OpenedEntry OpenEntry(const std::wstring& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING);
// name, one component, opened in folder through the folder's handle, never by
// a path: nothing above it can be swapped for a link between the check and
// the use. Same dispositions (never CREATE_ALWAYS: it would empty a planted
// hard link before its check); attributes are those of a file it makes.
OpenedEntry OpenEntryIn(HANDLE folder, const std::wstring& name, DWORD access, DWORD share,
                        DWORD disposition = OPEN_EXISTING, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
// A new folder name made in folder through its handle, and opened;
// ERROR_ALREADY_EXISTS when anything of that name is there.
OpenedEntry MakeFolderIn(HANDLE folder, const std::wstring& name, DWORD access, DWORD share);
// The entry an open handle refers to, opened again with other access:
// whatever its name leads to now plays no part.
OpenedEntry ReopenEntry(HANDLE entry, DWORD access, DWORD share);

// relative: one or more names separated by "\\" ("script.bat",
// "bin\\lanqi.exe"), each a plain name (pinned_path_rule.h: no "." or "..", no
// drive, stream or device), opened below folder component by component
// through OpenEntryIn, never through a reparse point: the one way the
// installer reaches what it runs from its held install directory. Folders on
// the way are opened for traversal, sharing everything; the last entry with
// access and share. No handle, last error set, when an entry is missing, is a
// reparse point (ERROR_CANT_ACCESS_FILE) or the path is malformed
// (ERROR_BAD_PATHNAME).
UniqueHandle OpenBelow(HANDLE folder, const std::wstring& relative, DWORD access, DWORD share);

// Both handles are open on one and the same file-system entry.
bool SameEntry(HANDLE a, HANDLE b);

struct ListedEntry {
  std::wstring name;
  std::uint32_t attributes = 0;
};
// Every entry of an open folder but "." and "..", listed through its handle
// (opened with FILE_LIST_DIRECTORY). False when it cannot be listed.
bool ListFolder(HANDLE folder, std::vector<ListedEntry>& entries);

// Marks an open entry (opened with DELETE) for deletion at its close: a link
// goes as the link itself.
bool DeleteByHandle(HANDLE entry);
// Renames an open entry (opened with DELETE) to name in folder, replacing a
// file of that name: the entry checked is the one renamed. A null folder:
// name is a bare name in the working directory, where the entry lies.
bool RenameByHandle(HANDLE entry, HANDLE folder, const std::wstring& name);

// The pieces the calls above are made of.
UniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING);
bool QueryEntry(HANDLE handle, std::uint32_t& attributes, std::uint32_t& links);
// The reparse tag of an open reparse point; 0 when it cannot be read.
std::uint32_t ReparseTagOf(HANDLE handle);
// handle (invalid: not opened) with what QueryEntry and ReparseTagOf tell.
OpenedEntry QueriedEntry(UniqueHandle handle);

}  // namespace sys
