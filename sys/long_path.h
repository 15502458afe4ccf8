// Paths beyond MAX_PATH. The stage and the backup lie one folder deeper than
// the installation: without the long form, a file whose place in the install
// directory fits would not fit there, and an upgrade would lose it or roll
// back. Plain text rules; the file functions take what this returns.
#pragma once

#include <cstddef>
#include <string>

namespace sys {

// From this length on, the folder functions need the long form
// (CreateDirectoryW's limit: MAX_PATH less room for an 8.3 name).
inline constexpr std::size_t kShortPathLimit = 248;

// "\\?\C:\..." for a drive path, "\\?\UNC\server\share\..." for a share, with
// "/" as "\" and repeated separators as one (the long form takes the path
// literally). Paths shorter than kShortPathLimit, relative ones and ones
// already in a "\\?\" or "\\.\" form come back as they are.
std::wstring LongPathForm(const std::wstring& path);

}  // namespace sys
