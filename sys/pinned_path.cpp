#include "sys/pinned_path.h"
#include "sys/long_path.h"

#include <shlobj.h>

#include <algorithm>
#include <mutex>

#include "sys/directory_chain.h"
#include "sys/recoverable_mutex.h"
#include "sys/shell_folders.h"
#include "sys/tree_entry.h"

namespace sys {
namespace {

static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY, "attribute bits");
static_assert(kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT, "attribute bits");

constexpr DWORD kNoFollow = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
// Held folders: listing access takes part in sharing, and without
// FILE_SHARE_DELETE nobody can rename, remove or replace them meanwhile.
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The log writer, the UI thread and the download threads all create folders;
// one at a time keeps their chains from tripping over each other.
RecoverableMutex& FolderCreationMutex() {
  static RecoverableMutex mutex;
  return mutex;
}

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
  return path;
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(path, length);
}

const std::vector<std::wstring>& UserRoots() {
  static const std::vector<std::wstring> roots = [] {
    std::vector<std::wstring> found;
    for (const int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU,
                            CSIDL_PROGRAMS, CSIDL_COMMON_STARTMENU, CSIDL_COMMON_PROGRAMS,
                            CSIDL_COMMON_DESKTOPDIRECTORY}) {
      found.push_back(ShellFolder(csidl));
    }
    found.push_back(TempFolder());
    found.push_back(GetQuickLaunchDir());
    found.push_back(GetShellFolderFromRegistry(L"Common Desktop"));
    found.push_back(GetShellFolderFromRegistry(L"Common Start Menu"));
    // A root that is not there yet cannot be walked from: the longest root
    // above it (or none) takes its place, and its missing folders are made
    // on the way like any other.
    std::vector<std::wstring> roots;
    for (std::wstring& root : found) {
      const DWORD attributes = root.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(root.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) roots.push_back(std::move(root));
    }
    return roots;
  }();
  return roots;
}

// Folders outside the per-user ones (the install directory) are made by path
// as they always were.
bool MakeFoldersByPath(const std::wstring& path) {
  for (const std::wstring& folder : DirectoryChain(path)) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (::CreateDirectoryW(folder.c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    const DWORD now = ::GetFileAttributesW(folder.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY)) continue;  // made meanwhile
    ::SetLastError(error);
    return false;
  }
  return true;
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

UniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
  return UniqueHandle(::CreateFileW(LongPathForm(path).c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | kNoFollow, nullptr));
}

UniqueHandle HoldFolder(const std::wstring& path) {
  return OpenNoFollow(path, kFolderAccess, kFolderShare, OPEN_EXISTING);
}

std::wstring UserRootOf(const std::wstring& path) { return LongestRootOf(UserRoots(), path); }

bool IsUserRoot(const std::wstring& folder) {
  // The longest root above folder\x is folder itself exactly when it is one.
  std::wstring root = UserRootOf(folder + L"\\x");
  std::wstring self = folder;
  while (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  while (!self.empty() && (self.back() == L'\\' || self.back() == L'/')) self.pop_back();
  return !root.empty() && root.size() == self.size();
}

DWORD ErrorForVerdict(PinVerdict verdict) {
  switch (verdict) {
    case PinVerdict::kAllowed:
      return ERROR_SUCCESS;
    case PinVerdict::kBadPath:
      return ERROR_BAD_PATHNAME;
    case PinVerdict::kReparsePoint:
      return ERROR_CANT_ACCESS_FILE;
    case PinVerdict::kNotAFolder:
      return ERROR_DIRECTORY;
    case PinVerdict::kNotAFile:
      return ERROR_ACCESS_DENIED;
    case PinVerdict::kHardLinked:
      return ERROR_TOO_MANY_LINKS;
    case PinVerdict::kOpenFailed:
      break;
  }
  return ERROR_OPEN_FAILED;
}

bool QueryEntry(HANDLE handle, std::uint32_t& attributes, std::uint32_t& links) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  attributes = info.dwFileAttributes;
  links = info.nNumberOfLinks;
  return true;
}

bool DeleteByHandle(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

PinnedPath::PinnedPath(const std::wstring& root, const std::wstring& path, bool createFolders) : path_(path) {
  Pin(root, createFolders);
}

void PinnedPath::Pin(const std::wstring& root, bool createFolders) {
  std::unique_lock<sys::RecoverableMutex> lock(FolderCreationMutex(), std::defer_lock);
  if (createFolders) lock.lock();
  DWORD error = ERROR_SUCCESS;
  verdict_ = WalkFolders(root, path_, [&](const std::wstring& folder, std::uint32_t& attributes) {
    UniqueHandle handle = HoldFolder(folder);
    if (!handle && createFolders && IsMissing(::GetLastError())) {
      // Made in the held parent; whatever stands there afterwards is judged
      // by the handle below.
      if (::CreateDirectoryW(LongPathForm(folder).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        handle = HoldFolder(folder);
      }
    }
    std::uint32_t links = 0;
    if (!handle || !QueryEntry(handle.get(), attributes, links)) {
      error = ::GetLastError();
      return false;
    }
    folders_.push_back(std::move(handle));
    return true;
  });
  if (verdict_ == PinVerdict::kOpenFailed) {
    error_ = error;
  } else if (verdict_ == PinVerdict::kNotAFolder && createFolders) {
    error_ = ERROR_ALREADY_EXISTS;  // a file stands where a folder must be made
  } else {
    error_ = ErrorForVerdict(verdict_);
  }
  ::SetLastError(error_);
}

PinnedPath::PinnedPath(const std::wstring& path, bool createFolders) : path_(path) {
  if (DirectoryPartOf(path).empty()) {
    // A bare name in the current directory: no folder to make or hold.
    verdict_ = PinVerdict::kAllowed;
    error_ = ERROR_SUCCESS;
    return;
  }
  std::wstring root = UserRootOf(path);
  if (root.empty()) {
    if (createFolders) {
      const std::lock_guard<sys::RecoverableMutex> lock(FolderCreationMutex());
      if (!MakeFoldersByPath(path)) {
        error_ = ::GetLastError();  // kOpenFailed
        return;
      }
    }
    root = DirectoryPartOf(path);
  }
  Pin(root, createFolders);
}

UniqueHandle PinnedPath::OpenForWriting(DWORD share, bool truncate) const {
  if (!held()) {
    ::SetLastError(error_);
    return UniqueHandle();
  }
  // Never CREATE_ALWAYS: it would empty a planted hard link before the check.
  UniqueHandle file = OpenNoFollow(path_, GENERIC_WRITE | FILE_READ_ATTRIBUTES, share, OPEN_ALWAYS);
  if (!file) return file;
  std::uint32_t attributes = 0;
  std::uint32_t links = 1;
  // A character device (the tests' full disk) is no file-system entry: it
  // has neither attributes to tell nor a link to follow.
  if (!QueryEntry(file.get(), attributes, links) && ::GetFileType(file.get()) != FILE_TYPE_CHAR) return UniqueHandle();
  const PinVerdict verdict = WriteTargetVerdict(attributes, links);
  if (verdict != PinVerdict::kAllowed) {
    file.reset();
    ::SetLastError(ErrorForVerdict(verdict));
    return file;
  }
  // Only a file with bytes in it is emptied: a device (the tests' full
  // disk) cannot be, and needs not.
  LARGE_INTEGER size = {};
  if (truncate && ::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && !::SetEndOfFile(file.get())) {
    return UniqueHandle();
  }
  ::SetLastError(ERROR_SUCCESS);
  return file;
}

bool PinnedPath::FileIsPlainOrMissing() const {
  if (!held()) {
    ::SetLastError(error_);
    return false;
  }
  const UniqueHandle file = OpenNoFollow(path_, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
  if (!file) return IsMissing(::GetLastError());
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!QueryEntry(file.get(), attributes, links)) return false;
  const PinVerdict verdict = WriteTargetVerdict(attributes, links);
  ::SetLastError(ErrorForVerdict(verdict));
  return verdict == PinVerdict::kAllowed;
}

bool PinnedPath::DeleteEntry(bool wantFolder) const {
  if (!held()) {
    ::SetLastError(error_);
    return false;
  }
  const UniqueHandle entry = OpenNoFollow(path_, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, OPEN_EXISTING);
  if (!entry) return false;
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!QueryEntry(entry.get(), attributes, links)) return false;
  const PinVerdict verdict = DeleteTargetVerdict(attributes, wantFolder);
  if (verdict != PinVerdict::kAllowed) {
    ::SetLastError(ErrorForVerdict(verdict));
    return false;
  }
  return DeleteByHandle(entry.get());
}

bool WriteUserFile(const std::wstring& path, std::string_view bytes, bool createFolders) {
  const PinnedPath pin(path, createFolders);
  const UniqueHandle file = pin.OpenForWriting(FILE_SHARE_READ, true);
  if (!file) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool CopyToUserFile(const std::wstring& source, const std::wstring& target) {
  // The source is read elevated too: a link there could copy a file the user
  // may not read into their own folder.
  const UniqueHandle in = OpenNoFollow(source, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (!in) return false;
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!QueryEntry(in.get(), attributes, links)) return false;
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
    ::SetLastError(ERROR_CANT_ACCESS_FILE);
    return false;
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(in.get(), buffer, sizeof(buffer), &read, nullptr)) return false;
    if (read == 0) break;
    bytes.append(buffer, read);
  }
  return WriteUserFile(target, bytes);
}

bool WriteUserProfileString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                            const wchar_t* value) {
  const PinnedPath pin(path, true);
  if (!pin.FileIsPlainOrMissing()) return false;
  return ::WritePrivateProfileStringW(section, key, value, path.c_str()) != FALSE;
}

bool DeleteUserFile(const std::wstring& path) {
  const PinnedPath pin(path, false);
  return pin.DeleteEntry(false);
}

}  // namespace sys
