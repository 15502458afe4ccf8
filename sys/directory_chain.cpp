#include "sys/directory_chain.h"

namespace sys {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveAt(const std::wstring& path, std::size_t at) {
  return path.size() >= at + 2 && path[at + 1] == L':' &&
         ((path[at] >= L'A' && path[at] <= L'Z') || (path[at] >= L'a' && path[at] <= L'z'));
}

// Index just past the first `count` components after start (each ended by a
// separator), or end when the path has fewer.
std::size_t SkipComponents(const std::wstring& path, std::size_t start, int count, std::size_t end) {
  std::size_t at = start;
  for (int i = 0; i < count && at < end; ++i) {
    while (at < end && !IsSeparator(path[at])) ++at;
    if (at < end) ++at;
  }
  return at;
}

// Where the part that may be created begins: after "C:\", "\\server\share\",
// "\\?\C:\" or "\\?\UNC\server\share\".
std::size_t RootLength(const std::wstring& path, std::size_t end) {
  if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) {
    if (path.compare(4, 4, L"UNC\\") == 0) return SkipComponents(path, 8, 2, end);
    return SkipComponents(path, 4, 1, end);
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return SkipComponents(path, 2, 2, end);
  if (IsDriveAt(path, 0)) return 2;
  return 0;
}

}  // namespace

std::vector<std::wstring> DirectoryChain(const std::wstring& path) {
  std::vector<std::wstring> chain;
  const std::size_t lastBackslash = path.rfind(L'\\');
  if (lastBackslash == std::wstring::npos) return chain;
  const std::size_t end = lastBackslash + 1;  // the directory part is path[0, end)
  std::size_t begin = RootLength(path, end);
  for (std::size_t at = begin; at < end; ++at) {
    if (!IsSeparator(path[at])) continue;
    if (at > begin) chain.push_back(path.substr(0, at));
    begin = at + 1;
  }
  return chain;
}

}  // namespace sys
