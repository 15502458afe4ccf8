#include "sys/folder_owner.h"

namespace sys {

bool IsTrustedFolderOwner(std::wstring_view owner, std::wstring_view systemFolderOwner, std::wstring_view ownAccount) {
  if (owner.empty()) return false;
  for (const std::wstring_view trusted : {kAdministratorsSid, kLocalSystemSid, kTrustedInstallerSid}) {
    if (owner == trusted) return true;
  }
  return owner == systemFolderOwner || (!ownAccount.empty() && owner == ownAccount);
}

}  // namespace sys
