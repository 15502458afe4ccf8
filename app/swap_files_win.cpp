#include "app/swap_files_win.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "sys/fs_helpers.h"
#include "sys/handles.h"
#include "sys/long_path.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"

namespace app {
namespace {

// A journal is a few hundred kilobytes at most; anything far larger is no journal of ours.
constexpr DWORD kJournalMaxBytes = 64u << 20;

constexpr wchar_t kLogPutBack[] = L"[RecoverInterruptedSwap] an interrupted installation was put back: ";
constexpr wchar_t kLogLeftovers[] = L"[RecoverInterruptedSwap] what an earlier run left was removed: ";
constexpr wchar_t kLogNotRestored[] = L"[RecoverInterruptedSwap] not restored, kept in the backup folder: ";
constexpr wchar_t kLogJournalUnreadable[] =
    L"[RecoverInterruptedSwap] the journal cannot be read, its stage and backup are kept: ";
constexpr wchar_t kLogJournalKept[] =
    L"[RecoverInterruptedSwap] the journal cannot be deleted, its stage and backup are kept: ";

bool IsSwapName(const std::wstring& name) {
  return name == kStageFolder || name == kBackupFolder || name == kJournalFile;
}

void ListInto(const std::wstring& folder, const std::wstring& relative, StagedTree& tree) {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = folder + L"\\*";
  sys::UniqueFindHandle find(::FindFirstFileW(sys::LongPathForm(pattern).c_str(), &entry));
  if (!find) return;
  std::vector<std::pair<std::wstring, bool>> found;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // A junction carries the directory attribute as well, so this test has to come before the
    // entry is recorded as a folder, or the recursion below would follow it.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    // Only the top level is filtered: bin\~lanqi_setup_journal, one folder down, would be listed.
    if (relative.empty() && IsSwapName(name)) continue;
    found.emplace_back(name, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (::FindNextFileW(find.get(), &entry));
  // The order FindNextFileW gives depends on the file system; sorting by name makes it repeatable.
  // Each folder is then pushed before its contents, which keeps parents first.
  std::sort(found.begin(), found.end());
  for (const auto& [name, isFolder] : found) {
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    if (isFolder) {
      tree.folders.push_back(path);
      ListInto(folder + L"\\" + name, path, tree);
    } else {
      tree.files.push_back(path);
    }
  }
}

}  // namespace

bool WindowsSwapFiles::Exists(const std::wstring& path) {
  return ::GetFileAttributesW(sys::LongPathForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WindowsSwapFiles::Move(const std::wstring& from, const std::wstring& to) { return MoveEntry(from, to, false); }

bool WindowsSwapFiles::MoveFolder(const std::wstring& from, const std::wstring& to) {
  return MoveEntry(from, to, true);
}

bool WindowsSwapFiles::MoveEntry(const std::wstring& from, const std::wstring& to, bool folder) {
  const sys::PinnedPath source(installDir_, from, false);
  const sys::PinnedPath target(installDir_, to, false);
  if (!source.held()) return Refused(source.verdict());
  if (!target.held()) return Refused(target.verdict());
  // The moved entry itself: a plain file (or a real folder), not a link to one.
  {
    const sys::OpenedEntry entry = source.OpenEntry(FILE_READ_ATTRIBUTES, sys::kShareAll);
    if (!entry) return Failed();
    const bool isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || isFolder != folder) {
      return Refused(sys::PinVerdict::kReparsePoint);
    }
  }
  // Neither MOVEFILE_REPLACE_EXISTING nor MOVEFILE_COPY_ALLOWED: a file in
  // the way or another volume is a failure, never a half-done copy.
  return ::MoveFileExW(sys::LongPathForm(from).c_str(), sys::LongPathForm(to).c_str(), 0) != FALSE || Failed();
}

// Stores the verdict as the thread's last error, where Failed picks it up.
bool WindowsSwapFiles::Refused(sys::PinVerdict verdict) {
  ::SetLastError(sys::ErrorForVerdict(verdict));
  return Failed();
}

bool WindowsSwapFiles::Failed() {
  // Falls back to ERROR_GEN_FAILURE when no code is set, because 0 in firstError means that
  // nothing failed. Later failures leave the first code alone.
  if (firstError == 0) firstError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_GEN_FAILURE;
  return false;
}

bool WindowsSwapFiles::MakeFolders(const std::wstring& path) {
  // Made and checked folder by folder below the install directory.
  const sys::PinnedPath folders = sys::PinnedPath::FolderBelow(installDir_, path, true);
  return folders.held() || Refused(folders.verdict());
}

bool WindowsSwapFiles::RemoveEmptyFolder(const std::wstring& path) {
  const sys::PinnedPath folder(installDir_, path, false);
  return folder.held() && folder.DeleteEntry(true);
}

bool WindowsSwapFiles::RemoveTree(const std::wstring& path) {
  DeleteDirectoryTree(path);
  return !Exists(path);
}

std::vector<std::wstring> WindowsSwapFiles::ListFiles(const std::wstring& folder) {
  if (!Exists(folder)) return {};
  return ListStagedTree(folder).files;
}

bool WindowsSwapFiles::WriteJournal(const std::wstring& path, const std::wstring& text) {
  const sys::PinnedPath pin(installDir_, path, false);
  const sys::UniqueHandle file = pin.OpenForWriting(0, true);
  if (!file) return Failed();
  // UTF-16LE as it is in memory: the journal is ours alone to read.
  const DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  DWORD written = 0;
  if (!::WriteFile(file.get(), text.data(), size, &written, nullptr) || written != size) return Failed();
  // On disk before the first move it announces, power loss included.
  return ::FlushFileBuffers(file.get()) != FALSE || Failed();
}

bool WindowsSwapFiles::ReadJournal(const std::wstring& path, std::wstring& text) {
  const sys::UniqueHandle file = sys::OpenNoFollow(path, GENERIC_READ, FILE_SHARE_READ);
  LARGE_INTEGER size = {};
  // The cap is tested before the allocation and keeps the size within a DWORD: 64 << 20 is
  // 67,108,864 bytes.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > kJournalMaxBytes) return false;
  // Whole characters only: 7 bytes give 3 characters and the odd byte is dropped. An empty file
  // succeeds with empty text, which ParseJournal reports as not valid.
  text.assign(static_cast<std::size_t>(size.QuadPart) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  const DWORD wanted = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (wanted != 0 && (!::ReadFile(file.get(), text.data(), wanted, &read, nullptr) || read != wanted)) return false;
  return true;
}

bool WindowsSwapFiles::DeleteJournal(const std::wstring& path) {
  const sys::PinnedPath pin(installDir_, path, false);
  if (pin.held() && pin.DeleteEntry(false)) return true;
  return !Exists(path);  // none to delete is as good
}

bool SettleInterruptedSwap(const std::wstring& installDir) {
  if (installDir.empty()) return true;
  const SwapPlaces places = SwapPlacesFor(installDir);
  WindowsSwapFiles files(places.installDir);
  const RecoveryOutcome outcome = RecoverInterruptedSwap(files, places);
  for (const std::wstring& path : outcome.notRestored) CPublicFunction::WriteLog(kLogNotRestored + path);
  if (outcome.journalUnreadable) {
    CPublicFunction::WriteLog(kLogJournalUnreadable + places.journal);
  } else if (outcome.kept && outcome.notRestored.empty()) {
    CPublicFunction::WriteLog(kLogJournalKept + places.journal);
  } else if (outcome.interrupted && !outcome.kept) {
    CPublicFunction::WriteLog(kLogPutBack + places.installDir);
  } else if (outcome.leftovers && !outcome.kept) {
    CPublicFunction::WriteLog(kLogLeftovers + places.installDir);
  }
  return !outcome.kept;
}

StagedTree ListStagedTree(const std::wstring& stageDir) {
  StagedTree tree;
  ListInto(stageDir, L"", tree);
  return tree;
}

}  // namespace app
