// One text value of a file's version resource. It sits with the system
// helpers because process control recognises the client by it.
#pragma once

#include <string>

// The value of \StringFileInfo\<language><code page>\<name> with every ","
// replaced by "."; on failure "ERROR1" (no version resource), "ERROR2"
// (unreadable), "ERROR3" (no translation table), "ERROR4" (not exactly one
// translation), "ERROR5" (query path too long) or "ERROR6" (no such value).
std::wstring GetFileVersionString(const std::wstring& file, const std::wstring& name);
