#include "app/swap_files_win.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "sys/handles.h"
#include "sys/pinned_path.h"

namespace app {

bool WindowsSwapFiles::Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WindowsSwapFiles::Move(const std::wstring& from, const std::wstring& to) {
  const sys::PinnedPath source(installDir_, from, false);
  const sys::PinnedPath target(installDir_, to, false);
  if (!source.held()) return Refused(source.verdict());
  if (!target.held()) return Refused(target.verdict());
  // The moved entry itself: a plain file, not a link to one.
  {
    const sys::UniqueHandle entry = sys::OpenNoFollow(from, FILE_READ_ATTRIBUTES, sys::kShareAll);
    std::uint32_t attributes = 0;
    std::uint32_t links = 0;
    if (!entry || !sys::QueryEntry(entry.get(), attributes, links)) return Failed();
    if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      return Refused(sys::PinVerdict::kReparsePoint);
    }
  }
  // Neither MOVEFILE_REPLACE_EXISTING nor MOVEFILE_COPY_ALLOWED: a file in
  // the way or another volume is a failure, never a half-done copy.
  return ::MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE || Failed();
}

bool WindowsSwapFiles::Refused(sys::PinVerdict verdict) {
  ::SetLastError(sys::ErrorForVerdict(verdict));
  return Failed();
}

bool WindowsSwapFiles::Failed() {
  if (firstError == 0) firstError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_GEN_FAILURE;
  return false;
}

bool WindowsSwapFiles::MakeFolders(const std::wstring& path) {
  // Made and checked folder by folder below the install directory.
  const sys::PinnedPath folders(installDir_, path + L"\\entry", true);
  return folders.held() || Refused(folders.verdict());
}

namespace {

void ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = folder + L"\\*";
  sys::UniqueFindHandle find(::FindFirstFileW(pattern.c_str(), &entry));
  if (!find) return;
  std::vector<std::pair<std::wstring, bool>> found;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    if (relative.empty() && (name == kStageFolder || name == kBackupFolder)) continue;
    found.emplace_back(name, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (::FindNextFileW(find.get(), &entry));
  std::sort(found.begin(), found.end());
  for (const auto& [name, isFolder] : found) {
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    if (isFolder) ListInto(folder + L"\\" + name, path, files);
    else files.push_back(path);
  }
}

}  // namespace

std::vector<std::wstring> ListStagedFiles(const std::wstring& stageDir) {
  std::vector<std::wstring> files;
  ListInto(stageDir, L"", files);
  return files;
}

}  // namespace app
