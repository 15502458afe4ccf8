#include "sys/protected_folder_rule.h"

#include "sys/tree_entry.h"

namespace sys {

ProtectAction ActionForProtectedEntry(std::uint32_t attributes, std::uint32_t links) {
  if (attributes & kAttributeReparsePoint) return ProtectAction::kLeave;
  if (attributes & kAttributeDirectory) return ProtectAction::kProtectTree;
  return links > 1 ? ProtectAction::kRemoveName : ProtectAction::kProtect;
}

}  // namespace sys
