#include "sys/folder_owner.h"

namespace sys {

bool IsTrustedFolderOwner(std::wstring_view owner, std::wstring_view systemFolderOwner) {
  if (owner.empty()) return false;
  for (const std::wstring_view trusted : {kAdministratorsSid, kLocalSystemSid, kTrustedInstallerSid}) {
    if (owner == trusted) return true;
  }
  return owner == systemFolderOwner;
}

}  // namespace sys
