/*
 * Judges a directory entry by its name and attribute bits alone and leaves the deleting to the
 * caller.
 */
#include "sys/tree_entry.h"

#include <cwctype>

namespace sys {

TreeEntryAction ActionForTreeEntry(const std::wstring& name, std::uint32_t attributes, bool keepDotNames) {
  if (name == L"." || name == L"..") return TreeEntryAction::kLeave;
  if (keepDotNames && !name.empty() && name[0] == L'.') return TreeEntryAction::kLeave;
  const bool folder = (attributes & kAttributeDirectory) != 0;
  // Must come before the plain folder case, as a junction carries both bits: 0x410 gives
  // kRemoveFolderLink, 0x10 alone kRemoveTree.
  if (attributes & kAttributeReparsePoint) return folder ? TreeEntryAction::kRemoveFolderLink : TreeEntryAction::kDeleteFile;
  return folder ? TreeEntryAction::kRemoveTree : TreeEntryAction::kDeleteFile;
}

bool IsShortcutGroupEntry(const std::wstring& name, std::uint32_t attributes, bool folderOfShortcuts) {
  if (name == L"." || name == L"..") return true;
  if (attributes & kAttributeReparsePoint) return false;
  if (attributes & kAttributeDirectory) return folderOfShortcuts;
  const std::size_t dot = name.rfind(L'.');
  // A leading dot starts no extension, so ".lnk" keeps the group, while "a.b.LNK" is judged from
  // its last dot and passes.
  if (dot == std::wstring::npos || dot == 0) return false;
  std::wstring extension = name.substr(dot);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension == L".lnk" || extension == L".url";
}

}  // namespace sys
