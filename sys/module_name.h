// Rules on the installer's own path (as GetModuleFileNameW gives it). No
// Windows API: the uninstall entry and the campaign number both use them.
#pragma once

#include <string>

namespace sys {

// The file name after the last "\", cut at its first "."; "" when the path
// has no "\" or the name no ".". C:\x\setup_1234.exe gives setup_1234.
std::wstring FileTitleFromPath(const std::wstring& path);

// text read as _wtoi reads it: leading white space, an optional sign, then
// decimal digits; 0 without digits. Values beyond int saturate.
int ParseIntLikeWtoi(const std::wstring& text);

}  // namespace sys
