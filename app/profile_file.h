// An INI file on disk as ProfileText, decoded as the system's profile
// functions decode it (byte-order mark, else the ANSI code page).
#pragma once

#include <string>

#include "app/profile_text.h"

namespace app {

// A missing or unreadable file reads as an empty one: every key its default.
ProfileText ReadProfileFile(const std::wstring& path);

// The bytes of an INI file, decoded as ReadProfileFile decodes them.
ProfileText ProfileFromBytes(const std::string& bytes);

// GetFileAttributesW succeeds: a file or folder of that name exists.
bool PathExistsOnDisk(const std::wstring& path);

}  // namespace app
