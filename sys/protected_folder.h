// The access list of a program folder, for the install directory: the
// installer runs elevated, and what it puts there runs elevated later.
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// Gives folder, and every entry already below it, what Program Files gives
// its folders: owner Administrators, full control for SYSTEM and
// Administrators, read and execute for Users, inherited by what is made
// below, nothing inherited from above. Works by handles that never follow a
// link: folder itself must not be one, and links below it are neither
// entered nor changed. A file below with a second name elsewhere is not
// given the list (it is that other file's too) but has this name removed
// (sys/protected_folder_rule.h). 0 on success, also on a volume that keeps no
// access lists (nothing can be protected there); otherwise the system error
// of the folder itself, or of such a name that could not be removed. Other
// entries below that cannot be changed are logged and passed.
std::uint32_t ProtectProgramFolder(const std::wstring& folder);

}  // namespace sys
