/*
 * Cuts a path after its last backslash, trying slashes only without one: "a\b/c" gives "a\".
 */
#include "net/parent_directory.h"

namespace net {

std::wstring ParentDirectoryOf(const std::wstring& path) {
  for (const wchar_t separator : {L'\\', L'/'}) {
    const std::size_t pos = path.rfind(separator);
    if (pos != std::wstring::npos && pos > 0) return path.substr(0, pos + 1);
  }
  return std::wstring();
}

}  // namespace net
