// Writes, copies and deletions in per-user folders (the update and log
// folders, %TEMP%\qvapp, desktops, start menus, Quick Launch) that never
// follow a junction, symbolic link or mount point. The installer runs
// elevated in folders the user controls: every folder from the per-user root
// down is opened by handle and held, so that nothing on the way can be
// renamed or replaced, and what is written or deleted is checked by the
// handle it is reached through. The rule is sys/pinned_path_rule.h.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "sys/handles.h"
#include "sys/pinned_path_rule.h"

namespace sys {

// The per-user folder path lies in: the longest of the roaming and local
// application data, the temporary folder, the desktops, start menus and
// programs folders (the user's and the common ones) and Quick Launch that path
// lies below; "" when none.
std::wstring UserRootOf(const std::wstring& path);
// True when folder (without trailing separator) is one of those roots itself.
bool IsUserRoot(const std::wstring& folder);

class PinnedPath {
 public:
  // Opens every folder of path's directory part below root, outermost first,
  // without following links, and holds them (sharing read and write, not
  // delete). createFolders makes the missing ones. A reparse point or a file
  // on the way refuses the whole path. The root is taken as it is: folder
  // redirection may make it a link.
  PinnedPath(const std::wstring& root, const std::wstring& path, bool createFolders);
  // The root is UserRootOf(path). Outside every per-user folder it is path's
  // own folder, made by path when asked: only the final entry is checked (a
  // bare name, in the current directory, too).
  PinnedPath(const std::wstring& path, bool createFolders);

  bool held() const { return verdict_ == PinVerdict::kAllowed; }
  PinVerdict verdict() const { return verdict_; }
  const std::wstring& path() const { return path_; }

  // The final entry opened for writing (made when missing) without following
  // a link; refused (no handle, last error set) when it is a reparse point, a
  // folder or a file with a second name. truncate empties it once checked.
  UniqueHandle OpenForWriting(DWORD share, bool truncate) const;
  // For writers that go by path (profile strings): the final entry is missing
  // or a plain file with one name. Run the writer while this object lives.
  bool FileIsPlainOrMissing() const;
  // Deletes the final entry through the handle it was checked by: a file (or,
  // with wantFolder, an empty folder); a link is removed as the link itself.
  // False, last error set, when it is missing or of the other kind.
  bool DeleteEntry(bool wantFolder) const;

 private:
  void Pin(const std::wstring& root, bool createFolders);

  std::wstring path_;
  PinVerdict verdict_ = PinVerdict::kOpenFailed;
  DWORD error_ = ERROR_OPEN_FAILED;  // what a refusal leaves as the last error
  std::vector<UniqueHandle> folders_;
};

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An entry opened without following a link (a folder too).
UniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING);
// An existing folder held the way PinnedPath holds its chain.
UniqueHandle HoldFolder(const std::wstring& path);
// The last-error code a refusal leaves.
DWORD ErrorForVerdict(PinVerdict verdict);
// Attributes and link count of an open handle; false when unknown.
bool QueryEntry(HANDLE handle, std::uint32_t& attributes, std::uint32_t& links);
// Marks an open handle (opened with DELETE) for deletion at its close.
bool DeleteByHandle(HANDLE handle);

// One call each, for the installer's files in per-user folders. Missing
// folders are made; an older file is replaced whole. False when refused or
// failed (last error set).
bool WriteUserFile(const std::wstring& path, std::string_view bytes, bool createFolders = true);
// Reads source whole (without following a link) and writes it as target.
bool CopyToUserFile(const std::wstring& source, const std::wstring& target);
// WritePrivateProfileStringW on a checked, held path.
bool WriteUserProfileString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                            const wchar_t* value);
// Deletes a file by handle (a link as the link itself); false when missing.
bool DeleteUserFile(const std::wstring& path);

}  // namespace sys
