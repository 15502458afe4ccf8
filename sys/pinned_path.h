// Writes, copies and deletions in per-user folders (the update and log
// folders, %TEMP%\qvapp, desktops, start menus, Quick Launch) that never
// follow a junction, symbolic link or mount point. The installer runs
// elevated in folders the user controls: every folder from the profile (or
// a root outside it) down is opened through the handle of the one above it,
// without following links, and held, so that nothing on the way can be
// renamed or replaced; the entry itself is opened in the innermost held
// folder by that folder's handle, never by its path again. The rule is
// sys/pinned_path_rule.h; the places are sys/user_roots.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sys/handles.h"
#include "sys/open_entry.h"
#include "sys/pinned_path_rule.h"

namespace sys {

class PinnedPath {
 public:
  // The entry path names, its folders held as PlanPin plans them over the
  // process's per-user places (sys/user_roots.h). createFolders makes the
  // missing folders that may be made (elsewhere, outside every per-user
  // place, by path as they always were). A reparse point or a file on the
  // way refuses the whole path.
  PinnedPath(const std::wstring& path, bool createFolders, PinUse use = PinUse::kEntry);
  // The entry path names below root, a folder the caller vouches for (the
  // install directory, the package's stage): root is taken as it is.
  PinnedPath(const std::wstring& root, const std::wstring& path, bool createFolders);
  // Over the places given: the tests' own profile and roots.
  PinnedPath(const UserPlaces& places, const std::wstring& path, PinForm form, bool createFolders,
             PinUse use = PinUse::kEntry);
  // The folder itself held, with the ones above it; its entries are opened
  // through folder().
  static PinnedPath Folder(const std::wstring& folder, bool createFolders);
  static PinnedPath FolderBelow(const std::wstring& root, const std::wstring& folder, bool createFolders);

  bool held() const { return verdict_ == PinVerdict::kAllowed; }
  PinVerdict verdict() const { return verdict_; }
  const std::wstring& path() const { return path_; }
  // The innermost held folder; null for a bare name in the current directory.
  HANDLE folder() const { return folders_.empty() ? nullptr : folders_.back().get(); }
  // The entry's name in folder(); empty for the folder form.
  const std::wstring& leaf() const { return leaf_; }

  // The entry, opened in folder() without following a link (sys/open_entry.h).
  OpenedEntry OpenEntry(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
                        DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
  // The entry opened for writing (made when missing); refused (no handle,
  // last error set) when it is a reparse point, a folder or a file with a
  // second name. truncate empties it once checked.
  UniqueHandle OpenForWriting(DWORD share, bool truncate) const;
  // For a writer that goes by path (the URL moniker): the entry is missing or
  // a plain file with one name. Run the writer while this object lives.
  bool FileIsPlainOrMissing() const;
  // Deletes the entry through the handle it was checked by: a file (or, with
  // wantFolder, an empty folder); a link is removed as the link itself.
  // False, last error set, when it is missing or of the other kind.
  bool DeleteEntry(bool wantFolder) const;

 private:
  explicit PinnedPath(std::wstring path) : path_(std::move(path)) {}
  void Pin(PinVerdict planned, const PinPlan& plan, bool createFolders);

  std::wstring path_;
  std::wstring leaf_;
  PinVerdict verdict_ = PinVerdict::kOpenFailed;
  DWORD error_ = ERROR_OPEN_FAILED;  // what a refusal leaves as the last error
  std::vector<UniqueHandle> folders_;
};

// The last-error code a refusal leaves.
DWORD ErrorForVerdict(PinVerdict verdict);

}  // namespace sys
