#include "sys/tree_entry.h"

namespace sys {

TreeEntryAction ActionForTreeEntry(const std::wstring& name, std::uint32_t attributes, bool keepDotNames) {
  if (name == L"." || name == L"..") return TreeEntryAction::kLeave;
  if (keepDotNames && !name.empty() && name[0] == L'.') return TreeEntryAction::kLeave;
  const bool folder = (attributes & kAttributeDirectory) != 0;
  if (attributes & kAttributeReparsePoint) return folder ? TreeEntryAction::kRemoveFolderLink : TreeEntryAction::kDeleteFile;
  return folder ? TreeEntryAction::kRemoveTree : TreeEntryAction::kDeleteFile;
}

}  // namespace sys
