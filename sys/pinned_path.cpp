#include "sys/pinned_path.h"

#include <mutex>

#include "sys/directory_chain.h"
#include "sys/long_path.h"
#include "sys/recoverable_mutex.h"
#include "sys/tree_entry.h"
#include "sys/user_roots.h"

namespace sys {
namespace {

static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY, "attribute bits");
static_assert(kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT, "attribute bits");

// Held folders: listing and traversing take part in sharing; without
// FILE_SHARE_DELETE nobody can rename, remove or replace them meanwhile.
constexpr DWORD kHoldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The log writer, the UI thread and the download threads all create folders;
// one at a time keeps their chains from tripping over each other.
RecoverableMutex& FolderCreationMutex() {
  static RecoverableMutex mutex;
  return mutex;
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Folders outside the per-user places (the install directory) are made by
// path as they always were.
bool MakeFoldersByPath(const std::wstring& folder) {
  for (const std::wstring& level : DirectoryChain(folder + L"\\")) {
    const DWORD attributes = ::GetFileAttributesW(LongPathForm(level).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (::CreateDirectoryW(LongPathForm(level).c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    const DWORD now = ::GetFileAttributesW(LongPathForm(level).c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY)) continue;  // made meanwhile
    ::SetLastError(error);
    return false;
  }
  return true;
}

// The first folder of a chain, by its path: without following a link when
// it is judged, as it is otherwise (the caller vouches for it).
OpenedEntry OpenFirstFolder(const PinStep& step, DWORD share) {
  if (step.judged) return OpenEntry(step.name, kHoldAccess, share);
  return QueriedEntry(UniqueHandle(::CreateFileW(LongPathForm(step.name).c_str(), kHoldAccess, share, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

// One folder of the chain in the one held before it; made there when
// missing and allowed. Whatever stands there afterwards is judged by the
// handle returned.
OpenedEntry OpenStep(HANDLE parent, const PinStep& step, bool createFolders, DWORD share) {
  if (parent == nullptr) return OpenFirstFolder(step, share);
  OpenedEntry folder = OpenEntryIn(parent, step.name, kHoldAccess, share);
  if (folder.handle || !createFolders || !step.mayCreate || !IsMissing(::GetLastError())) return folder;
  folder = MakeFolderIn(parent, step.name, kHoldAccess, share);
  if (!folder.handle && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    folder = OpenEntryIn(parent, step.name, kHoldAccess, share);  // made meanwhile
  }
  return folder;
}

OpenedEntry HoldStep(HANDLE parent, const PinStep& step, bool createFolders) {
  OpenedEntry folder = OpenStep(parent, step, createFolders, step.sharesWrite ? kShareReadWrite : FILE_SHARE_READ);
  // Somebody has it open for writing already: held as far as that allows.
  if (!folder.handle && !step.sharesWrite && ::GetLastError() == ERROR_SHARING_VIOLATION) {
    folder = OpenStep(parent, step, createFolders, kShareReadWrite);
  }
  return folder;
}

}  // namespace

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

PinnedPath::PinnedPath(const UserPlaces& places, const std::wstring& path, PinForm form, bool createFolders,
                       PinUse use)
    : path_(path) {
  PinPlan plan;
  const PinVerdict planned = PlanPin(places, path, form, use, plan);
  const bool outside = !plan.folders.empty() && !plan.folders.front().judged;
  if (planned == PinVerdict::kAllowed && outside && createFolders) {
    const std::lock_guard<RecoverableMutex> lock(FolderCreationMutex());
    if (!MakeFoldersByPath(plan.folders.front().name)) {
      error_ = ::GetLastError();  // kOpenFailed
      return;
    }
  }
  Pin(planned, plan, createFolders);
}

PinnedPath::PinnedPath(const std::wstring& path, bool createFolders, PinUse use)
    : PinnedPath(ProcessUserPlaces(), path, PinForm::kEntry, createFolders, use) {}

PinnedPath::PinnedPath(const std::wstring& root, const std::wstring& path, bool createFolders) : path_(path) {
  PinPlan plan;
  const PinVerdict planned = PlanPinBelow(root, path, PinForm::kEntry, plan);
  Pin(planned, plan, createFolders);
}

PinnedPath PinnedPath::Folder(const std::wstring& folder, bool createFolders) {
  return PinnedPath(ProcessUserPlaces(), folder, PinForm::kFolder, createFolders);
}

PinnedPath PinnedPath::FolderBelow(const std::wstring& root, const std::wstring& folder, bool createFolders) {
  PinnedPath pin(folder);
  PinPlan plan;
  const PinVerdict planned = PlanPinBelow(root, folder, PinForm::kFolder, plan);
  pin.Pin(planned, plan, createFolders);
  return pin;
}

void PinnedPath::Pin(PinVerdict planned, const PinPlan& plan, bool createFolders) {
  leaf_ = plan.leaf;
  if (planned != PinVerdict::kAllowed) {
    verdict_ = planned;
    error_ = ErrorForVerdict(planned);
    ::SetLastError(error_);
    return;
  }
  std::unique_lock<RecoverableMutex> lock(FolderCreationMutex(), std::defer_lock);
  if (createFolders) lock.lock();
  DWORD error = ERROR_SUCCESS;
  verdict_ = WalkPlan(plan, [&](const PinStep& step, std::uint32_t& attributes, std::uint32_t& reparseTag) {
    OpenedEntry opened = HoldStep(folder(), step, createFolders);
    if (!opened) {
      error = ::GetLastError();
      return false;
    }
    attributes = opened.attributes;
    reparseTag = opened.reparseTag;
    folders_.push_back(std::move(opened.handle));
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

OpenedEntry PinnedPath::OpenEntry(DWORD access, DWORD share, DWORD disposition, DWORD attributes) const {
  if (!held() || leaf_.empty()) {
    ::SetLastError(held() ? ERROR_INVALID_FUNCTION : error_);  // the folder form holds no entry
    return OpenedEntry();
  }
  // A bare name in the current directory: there is no folder to go through.
  if (folders_.empty()) return sys::OpenEntry(leaf_, access, share, disposition);
  return OpenEntryIn(folders_.back().get(), leaf_, access, share, disposition, attributes);
}

UniqueHandle PinnedPath::OpenForWriting(DWORD share, bool truncate) const {
  // Never CREATE_ALWAYS: it would empty a planted hard link before the check.
  OpenedEntry file = OpenEntry(GENERIC_WRITE | FILE_READ_ATTRIBUTES, share, OPEN_ALWAYS);
  if (!file.handle) return UniqueHandle();
  // A character device (the tests' full disk) is no file-system entry: it
  // has neither attributes to tell nor a link to follow.
  if (!file.queried) {
    const DWORD error = ::GetLastError();
    if (::GetFileType(file.handle.get()) == FILE_TYPE_CHAR) return std::move(file.handle);
    ::SetLastError(error);
    return UniqueHandle();
  }
  const PinVerdict verdict = WriteTargetVerdict(file.attributes, file.links);
  if (verdict != PinVerdict::kAllowed) {
    file.handle.reset();
    ::SetLastError(ErrorForVerdict(verdict));
    return UniqueHandle();
  }
  LARGE_INTEGER size = {};
  if (truncate && ::GetFileSizeEx(file.handle.get(), &size) && size.QuadPart > 0 && !::SetEndOfFile(file.handle.get())) {
    return UniqueHandle();
  }
  ::SetLastError(ERROR_SUCCESS);
  return std::move(file.handle);
}

bool PinnedPath::FileIsPlainOrMissing() const {
  if (!held()) {
    ::SetLastError(error_);
    return false;
  }
  const OpenedEntry file = OpenEntry(FILE_READ_ATTRIBUTES, kShareAll);
  if (!file.handle) return IsMissing(::GetLastError());
  if (!file.queried) return false;
  const PinVerdict verdict = WriteTargetVerdict(file.attributes, file.links);
  ::SetLastError(ErrorForVerdict(verdict));
  return verdict == PinVerdict::kAllowed;
}

bool PinnedPath::DeleteEntry(bool wantFolder) const {
  const OpenedEntry entry = OpenEntry(DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll);
  if (!entry) return false;
  const PinVerdict verdict = DeleteTargetVerdict(entry.attributes, wantFolder);
  if (verdict != PinVerdict::kAllowed) {
    ::SetLastError(ErrorForVerdict(verdict));
    return false;
  }
  return DeleteByHandle(entry.handle.get());
}

}  // namespace sys
