#include "sys/open_below.h"

#include <winternl.h>

namespace sys {
namespace {

// Not in every SDK's winternl.h.
constexpr ULONG kOpenReparsePoint = 0x00200000;       // FILE_OPEN_REPARSE_POINT
constexpr ULONG kSynchronousNonAlert = 0x00000020;    // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kOpenDisposition = 1;                 // FILE_OPEN
constexpr DWORD kTraverse = FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

bool IsPlainName(std::wstring_view name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/:") == std::wstring_view::npos;
}

UniqueHandle OpenOne(HANDLE folder, std::wstring_view name, DWORD access, DWORD share) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.data());
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK status = {};
  HANDLE opened = nullptr;
  const NTSTATUS result = ::NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, share,
                                         kOpenDisposition, kOpenReparsePoint | kSynchronousNonAlert, nullptr, 0);
  if (result < 0) {
    ::SetLastError(::RtlNtStatusToDosError(result));
    return UniqueHandle();
  }
  UniqueHandle entry(opened);
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!::GetFileInformationByHandle(entry.get(), &info)) return UniqueHandle();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    ::SetLastError(ERROR_CANT_ACCESS_FILE);
    return UniqueHandle();
  }
  return entry;
}

}  // namespace

UniqueHandle OpenBelow(HANDLE folder, std::wstring_view relative, DWORD access, DWORD share) {
  UniqueHandle current;
  HANDLE parent = folder;
  for (;;) {
    const std::size_t separator = relative.find(L'\\');
    const std::wstring_view name = relative.substr(0, separator);
    if (!IsPlainName(name) || name.size() * sizeof(wchar_t) > 0xFFFF) {
      ::SetLastError(ERROR_BAD_PATHNAME);
      return UniqueHandle();
    }
    const bool last = separator == std::wstring_view::npos;
    current = OpenOne(parent, name, last ? access : kTraverse,
                      last ? share : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!current || last) return current;
    parent = current.get();
    relative.remove_prefix(separator + 1);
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
