#pragma once

#include <string>

namespace net {

// Directory part of a target path: up to and including the last backslash
// that stands after the first character; without one, the same with a slash;
// without either, the empty text.
std::wstring ParentDirectoryOf(const std::wstring& path);

}  // namespace net
