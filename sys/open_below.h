// Opening an entry relative to a folder the caller holds, by handle, never
// through a link: the one way the installer reaches what it runs from its
// held install directory (the script, the client). Each component is opened
// below the handle of the one before, without following a reparse point,
// and refused when it is one.
#pragma once

#include <windows.h>

#include <string_view>

#include "sys/handles.h"

namespace sys {

// relative: one or more names separated by "\" ("script.bat",
// "bin\lanqi.exe"); no "." or "..", no drive, no leading separator. The
// folders on the way are opened for traversal only, sharing everything; the
// last entry with access and share. No handle, last error set, when an entry
// is missing, is a link (ERROR_CANT_ACCESS_FILE) or the path is malformed.
UniqueHandle OpenBelow(HANDLE folder, std::wstring_view relative, DWORD access, DWORD share);

// Both handles are open on one and the same file-system entry.
bool SameEntry(HANDLE a, HANDLE b);

}  // namespace sys
