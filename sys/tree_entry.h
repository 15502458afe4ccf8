// What the recursive folder deletions do with each entry they list. No
// Windows API, so the rule is tested on the host as well.
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// The two attribute bits the rule looks at (FILE_ATTRIBUTE_DIRECTORY,
// FILE_ATTRIBUTE_REPARSE_POINT).
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;
// ERROR_REPARSE_POINT_ENCOUNTERED, which the toolchain's headers lack: the
// code of a refusal because a link stood where a real file or folder must.
inline constexpr std::uint32_t kErrorReparsePointEncountered = 4395;

enum class TreeEntryAction {
  kLeave,             // "." and "..", or a dot name the caller keeps
  kRemoveTree,        // a real folder: emptied, then removed
  kRemoveFolderLink,  // a junction or folder symbolic link: the link alone
  kDeleteFile,        // a file, or a file symbolic link (the link alone)
};

// Junctions and symbolic links are never entered: a planted one would lead
// an elevated deletion to files anywhere. keepDotNames leaves every name
// that starts with a dot (RemoveFolderTree).
TreeEntryAction ActionForTreeEntry(const std::wstring& name, std::uint32_t attributes, bool keepDotNames);

// Whether an entry of a start-menu group named by update.cfg lets the group
// be deleted: shortcut files (.lnk, .url, any case) and real folders that are
// empty or hold the same only (folderOfShortcuts, judged by the caller);
// "." and ".." pass. Anything else, links included, keeps the group: the
// name may be that of a folder that is not ours.
bool IsShortcutGroupEntry(const std::wstring& name, std::uint32_t attributes, bool folderOfShortcuts);

}  // namespace sys
