// Log lines of the shell routines: fixed Chinese text in code page 936 around
// a path in the thread's ANSI code page, as the shortcut code has always
// written them.
#pragma once

#include <string>

namespace sys {

// Logs before + path + after.
void LogPathLine(const wchar_t* before, const std::wstring& path, const wchar_t* after);

}  // namespace sys
