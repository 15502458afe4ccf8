// Whose folder the installer may adopt as its install directory. A folder
// that another account made stays theirs whatever access list it gets: a
// handle they opened before (WRITE_DAC, DELETE) outlives the change. No
// Windows API, so the rule is tested on the host as a table.
#pragma once

#include <string_view>

namespace sys {

inline constexpr wchar_t kAdministratorsSid[] = L"S-1-5-32-544";
inline constexpr wchar_t kLocalSystemSid[] = L"S-1-5-18";
inline constexpr wchar_t kTrustedInstallerSid[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// True for Administrators, SYSTEM and TrustedInstaller, for whoever owns the
// system's own folder (systemFolderOwner), and for the installer's own
// account when every program of it runs with these rights anyway
// (ownAccount: given only for a token that is not split by UAC, where the
// owner of what an administrator makes is the account rather than the
// Administrators group, as for the folders of earlier installations): they
// have the machine already. The system folder's owner is TrustedInstaller on
// Windows; Wine reports the user's own account as the owner of every file,
// the system's included. SIDs as text ("S-1-5-..."); an empty owner is no
// one's, an empty ownAccount none.
bool IsTrustedFolderOwner(std::wstring_view owner, std::wstring_view systemFolderOwner,
                          std::wstring_view ownAccount = {});

}  // namespace sys
