#include "sys/open_entry.h"

#include <winternl.h>

#include <cstddef>

#include "sys/long_path.h"
#include "sys/pinned_path_rule.h"

namespace sys {
namespace {

constexpr DWORD kNoFollow = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
// What CreateFileW asks for besides: the handle is synchronous, and its
// attributes can be read.
constexpr DWORD kAlwaysAsked = SYNCHRONIZE | FILE_READ_ATTRIBUTES;
// A folder too (backup intent), the link itself, synchronous I/O.
constexpr ULONG kRelativeOptions = FILE_OPEN_FOR_BACKUP_INTENT | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT;
constexpr ULONG kDirectoryFile = FILE_DIRECTORY_FILE;
// What a UNICODE_STRING can hold.
constexpr std::size_t kMaxNameBytes = 0xfffe;

using NtCreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                          ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using NtSetInformationFileCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
using StatusToErrorCall = ULONG(NTAPI*)(NTSTATUS);

// FILE_INFORMATION_CLASS: FileRenameInformation. Called in ntdll itself:
// kernel32's FileRenameInfo takes the name for a path (Wine's makes it one
// below the working directory), not for a name in RootDirectory.
constexpr ULONG kFileRenameInformation = 10;

// ntdll is in every process from its start: found, never loaded or searched.
struct NtCalls {
  NtCreateFileCall createFile = nullptr;
  NtSetInformationFileCall setInformation = nullptr;
  StatusToErrorCall statusToError = nullptr;
  bool ready() const { return createFile != nullptr && setInformation != nullptr && statusToError != nullptr; }
};
const NtCalls& Nt() {
  static const NtCalls calls = [] {
    NtCalls found;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return found;
    found.createFile =
        reinterpret_cast<NtCreateFileCall>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtCreateFile")));
    found.setInformation = reinterpret_cast<NtSetInformationFileCall>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtSetInformationFile")));
    found.statusToError =
        reinterpret_cast<StatusToErrorCall>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlNtStatusToDosError")));
    return found;
  }();
  return calls;
}

bool NtDisposition(DWORD disposition, ULONG& nt) {
  switch (disposition) {
    case OPEN_EXISTING:
      nt = FILE_OPEN;
      return true;
    case OPEN_ALWAYS:
      nt = FILE_OPEN_IF;
      return true;
    case CREATE_NEW:
      nt = FILE_CREATE;
      return true;
    default:
      return false;
  }
}


// name opened relative to folder; options add to the usual ones.
OpenedEntry OpenRelative(HANDLE folder, const std::wstring& name, DWORD access, DWORD share, ULONG disposition,
                         DWORD attributes, ULONG options) {
  const NtCalls& nt = Nt();
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  if (!nt.ready() || folder == nullptr || name.empty() || bytes > kMaxNameBytes) {
    ::SetLastError(nt.ready() ? ERROR_INVALID_PARAMETER : ERROR_PROC_NOT_FOUND);
    return OpenedEntry();
  }
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.data());
  text.Length = static_cast<USHORT>(bytes);
  text.MaximumLength = static_cast<USHORT>(bytes);
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io = {};
  HANDLE opened = nullptr;
  const NTSTATUS status = nt.createFile(&opened, access | kAlwaysAsked, &object, &io, nullptr, attributes, share,
                                        disposition, kRelativeOptions | options, nullptr, 0);
  if (status < 0) {
    ::SetLastError(nt.statusToError(status));
    return OpenedEntry();
  }
  return QueriedEntry(UniqueHandle(opened));
}

}  // namespace

UniqueHandle OpenNoFollow(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
  return UniqueHandle(::CreateFileW(LongPathForm(path).c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | kNoFollow, nullptr));
}

bool QueryEntry(HANDLE handle, std::uint32_t& attributes, std::uint32_t& links) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  attributes = info.dwFileAttributes;
  links = info.nNumberOfLinks;
  return true;
}

OpenedEntry QueriedEntry(UniqueHandle handle) {
  OpenedEntry entry;
  entry.handle = std::move(handle);
  if (entry.handle) entry.queried = QueryEntry(entry.handle.get(), entry.attributes, entry.links);
  if (entry.queried && (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) entry.reparseTag = ReparseTagOf(entry.handle.get());
  return entry;
}

std::uint32_t ReparseTagOf(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO info = {};
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof(info))) return 0;
  return (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? info.ReparseTag : 0;
}

OpenedEntry OpenEntry(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
  return QueriedEntry(OpenNoFollow(path, access, share, disposition));
}

OpenedEntry OpenEntryIn(HANDLE folder, const std::wstring& name, DWORD access, DWORD share, DWORD disposition,
                        DWORD attributes) {
  ULONG nt = 0;
  if (!NtDisposition(disposition, nt)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return OpenedEntry();
  }
  return OpenRelative(folder, name, access, share, nt, attributes, 0);
}

OpenedEntry MakeFolderIn(HANDLE folder, const std::wstring& name, DWORD access, DWORD share) {
  return OpenRelative(folder, name, access, share, FILE_CREATE, FILE_ATTRIBUTE_NORMAL, kDirectoryFile);
}

OpenedEntry ReopenEntry(HANDLE entry, DWORD access, DWORD share) {
  return QueriedEntry(UniqueHandle(::ReOpenFile(entry, access | kAlwaysAsked, share, kNoFollow)));
}

bool ListFolder(HANDLE folder, std::vector<ListedEntry>& entries) {
  entries.clear();
  // Variable-length records aligned to 8 bytes; on the heap, since the
  // tree deletions list folder within folder.
  std::vector<std::uint64_t> buffer(8 * 1024);
  const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(), bytes)) {
      return ::GetLastError() == ERROR_NO_MORE_FILES;
    }
    kind = FileIdBothDirectoryInfo;
    std::size_t at = 0;
    for (;;) {
      const auto* info =
          reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const std::byte*>(buffer.data()) + at);
      std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") entries.push_back(ListedEntry{std::move(name), info->FileAttributes});
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
}

bool DeleteByHandle(HANDLE entry) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

bool RenameByHandle(HANDLE entry, HANDLE folder, const std::wstring& name) {
  const NtCalls& nt = Nt();
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  if (!nt.ready() || name.empty() || bytes > kMaxNameBytes) {
    ::SetLastError(nt.ready() ? ERROR_INVALID_PARAMETER : ERROR_PROC_NOT_FOUND);
    return false;
  }
  // FILE_RENAME_INFORMATION has FILE_RENAME_INFO's layout.
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = folder;
  rename->FileNameLength = static_cast<DWORD>(bytes);
  name.copy(rename->FileName, name.size());
  // A bare name in the working directory, whose entry lies there too: by
  // the name.
  if (folder == nullptr) {
    return ::SetFileInformationByHandle(entry, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
  }
  IO_STATUS_BLOCK io = {};
  const NTSTATUS status =
      nt.setInformation(entry, &io, buffer.data(), static_cast<ULONG>(buffer.size()), kFileRenameInformation);
  if (status < 0) {
    ::SetLastError(nt.statusToError(status));
    return false;
  }
  return true;
}

UniqueHandle OpenBelow(HANDLE folder, const std::wstring& relative, DWORD access, DWORD share) {
  constexpr DWORD kTraverse = FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
  UniqueHandle current;
  HANDLE parent = folder;
  std::size_t at = 0;
  for (;;) {
    const std::size_t separator = relative.find(L'\\', at);
    const bool last = separator == std::wstring::npos;
    const std::wstring name = relative.substr(at, last ? std::wstring::npos : separator - at);
    if (!IsPlainName(name)) {
      ::SetLastError(ERROR_BAD_PATHNAME);
      return UniqueHandle();
    }
    OpenedEntry entry = OpenEntryIn(parent, name, last ? access : kTraverse, last ? share : kShareAll);
    if (!entry) return UniqueHandle();
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      ::SetLastError(ERROR_CANT_ACCESS_FILE);
      return UniqueHandle();
    }
    current = std::move(entry.handle);
    if (last) return current;
    parent = current.get();
    at = separator + 1;
  }
}

bool SameEntry(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first = {};
  BY_HANDLE_FILE_INFORMATION second = {};
  return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace sys
