// The access list of a program folder, for the install directory: the
// installer runs elevated, and what it puts there runs elevated later.
#pragma once

#include <windows.h>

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
// (sys/protected_folder_rule.h). 0 on success; otherwise the system error of
// the folder itself, ERROR_NO_SECURITY_ON_OBJECT on a volume that keeps no
// access lists (FAT32, exFAT: nothing can be protected there), or the error
// of such a second name that could not be removed. Other entries below that
// cannot be changed are logged and passed.
std::uint32_t ProtectProgramFolder(const std::wstring& folder);
// The same for a folder the caller holds open (READ_CONTROL, WRITE_DAC,
// WRITE_OWNER, FILE_READ_ATTRIBUTES) at path.
std::uint32_t ProtectProgramFolder(HANDLE folder, const std::wstring& path);

// Makes folder (its parent must exist) with the program folder's access list
// from the start: nobody else ever holds a handle to it from a moment when
// the list of the folder above still applied. 0 on success, else the
// system error (ERROR_ALREADY_EXISTS when something stands there).
std::uint32_t MakeProgramFolder(const std::wstring& folder);

}  // namespace sys
