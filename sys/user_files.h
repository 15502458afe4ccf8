// The installer's files in per-user folders, one call each: every folder on
// the way held and checked, and the file itself reached through the
// innermost one's handle (sys/pinned_path.h). Missing folders are made; an
// older file is replaced whole. False when refused or failed (last error set).
#pragma once

#include <string>
#include <string_view>

namespace sys {

bool WriteUserFile(const std::wstring& path, std::string_view bytes, bool createFolders = true);
// Reads source whole (without following a link) and writes it as target.
bool CopyToUserFile(const std::wstring& source, const std::wstring& target);
// [section] key=value in the INI file at path, as WritePrivateProfileStringW
// would leave it, done here on the checked handle (sys/profile_edit.h): the
// file is read, changed and written back through it, in the encoding it has
// (UTF-16 or UTF-8 with their marks, else the ANSI code page; a new file is
// ANSI). False for a value that cannot stand in one line.
bool WriteUserProfileString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                            const wchar_t* value);
// Deletes a file by handle (a link as the link itself); false when missing.
bool DeleteUserFile(const std::wstring& path);

}  // namespace sys
