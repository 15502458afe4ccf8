// The running installer's own file.
#pragma once

#include <string>

// GetModuleFileNameW of the process module, at most 259 characters.
std::wstring GetOwnModulePath();
// The installer's file name without folder and extension: setup_1234 for
// ...\setup_1234.exe; "" when the path has no "\" or the name no ".".
std::wstring GetOwnFileTitle();
