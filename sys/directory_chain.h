// Which folders must exist for a path: the rule behind EnsureDirectoryExists,
// without Windows calls so it is tested on the host.
#pragma once

#include <string>
#include <vector>

namespace sys {

// The folders of path's directory part (everything up to its last
// backslash), outermost first, each without a trailing separator. The root
// (drive, \\server\share, \\?\ forms) is not listed; empty components are
// skipped; "/" inside the directory part separates folders too. A path
// without a backslash gives nothing.
std::vector<std::wstring> DirectoryChain(const std::wstring& path);

}  // namespace sys
