#include "sys/protected_folder.h"

#include <windows.h>
#include <sddl.h>

#include "sys/handles.h"
#include "sys/long_path.h"
#include "sys/open_entry.h"
#include "sys/protected_folder_rule.h"
#include "sys/public_function.h"
#include "sys/tree_entry.h"

namespace sys {
namespace {

// Owner Administrators; SYSTEM and Administrators full control, Users read
// and execute (0x1200a9), each inherited by folders and files below;
// protected: nothing comes from the parent, whoever may write there.
constexpr wchar_t kProgramFolderSddl[] =
    L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

class ProgramFolderAccess {
 public:
  ProgramFolderAccess() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kProgramFolderSddl, SDDL_REVISION_1, &descriptor,
                                                                 nullptr)) {
      return;
    }
    descriptor_.reset(descriptor);
  }
  bool ready() const { return descriptor_.valid(); }
  PSECURITY_DESCRIPTOR descriptor() const { return descriptor_.get(); }

  // The entry itself only (its descriptor says the list is protected). The
  // system's propagation of a folder's list to what already lies below it
  // (SetSecurityInfo) would reach through hard links and links; the entries
  // below are given theirs one by one, each by the handle it was judged by.
  DWORD ApplyTo(HANDLE object) const {
    return ::SetKernelObjectSecurity(object, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor_.get())
               ? 0
               : ::GetLastError();
  }

 private:
  UniqueLocalMem<void> descriptor_;
};

// WRITE_DAC and WRITE_OWNER are what ApplyTo needs; FILE_READ_ATTRIBUTES lets the attributes be
// read through the same handle.
constexpr DWORD kAccess = READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES;

bool IsLink(HANDLE object) {
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  // A failed query counts as a link, so an object whose kind is unknown is left unchanged.
  return !QueryEntry(object, attributes, links) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void LogPassed(const std::wstring& path, DWORD error) {
  CPublicFunction::WriteLog(L"[ProtectProgramFolder] not protected, errCode=" +
                            std::to_wstring(static_cast<int>(error)) + L": " + path);
}

// FileDispositionInfoEx and its flags (Windows 10), which the toolchain's
// headers give only to programs for Windows 10.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDeleteAtOnce = 0x1 | 0x2 | 0x10;  // delete, POSIX semantics, ignore read-only

// Removes the name entry was opened by, and nothing else: through a second
// handle to the same file, never by the name again. Where Windows can, the
// name goes at once, whoever has the file open, and a read-only one too
// (whose attribute belongs to the other name as well, so it is not cleared);
// elsewhere it goes when the last handle to it closes. 0, or why not.
DWORD RemoveName(HANDLE entry) {
  const OpenedEntry name = ReopenEntry(entry, DELETE, kShareAll);
  if (!name.handle) return ::GetLastError();
  DWORD flags = kDeleteAtOnce;
  if (::SetFileInformationByHandle(name.handle.get(), kFileDispositionInfoEx, &flags, sizeof(flags))) return 0;
  return DeleteByHandle(name.handle.get()) ? 0 : ::GetLastError();
}

// Entries left by an earlier installation, or by anybody while the folder was
// open to them, get the same list: otherwise they keep the old one. 0, or
// the error of a planted name that could not be removed.
DWORD ProtectEntriesBelow(const std::wstring& folder, const ProgramFolderAccess& access) {
  WIN32_FIND_DATAW entry;
  UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (!find) return 0;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    const OpenedEntry object = OpenEntry(path, kAccess, kShareAll);
    if (!object.handle) {
      LogPassed(path, ::GetLastError());
      continue;
    }
    if (!object.queried) continue;
    const ProtectAction action = ActionForProtectedEntry(object.attributes, object.links);
    if (action == ProtectAction::kLeave) continue;  // made a link since it was listed
    if (action == ProtectAction::kRemoveName) {
      const DWORD error = RemoveName(object.handle.get());
      if (error != 0) {
        CPublicFunction::WriteLog(L"[ProtectProgramFolder] a second name of a file elsewhere, not removed, errCode=" +
                                  std::to_wstring(static_cast<int>(error)) + L": " + path);
        return error;
      }
      CPublicFunction::WriteLog(L"[ProtectProgramFolder] a second name of a file elsewhere, removed: " + path);
      continue;
    }
    const DWORD error = access.ApplyTo(object.handle.get());
    if (error != 0) {
      LogPassed(path, error);
      continue;
    }
    if (action == ProtectAction::kProtectTree) {
      const DWORD refused = ProtectEntriesBelow(path, access);
      if (refused != 0) return refused;
    }
  } while (::FindNextFileW(find.get(), &entry));
  return 0;
}

}  // namespace

std::uint32_t ProtectProgramFolder(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  const UniqueHandle object = OpenNoFollow(path, kAccess, kShareAll);
  if (!object) return ::GetLastError();
  return ProtectProgramFolder(object.get(), path);
}

std::uint32_t ProtectProgramFolder(HANDLE folder, const std::wstring& path) {
  if (IsLink(folder)) return kErrorReparsePointEncountered;
  DWORD flags = 0;
  if (::GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
      (flags & FILE_PERSISTENT_ACLS) == 0) {
    LogPassed(path, ERROR_NO_SECURITY_ON_OBJECT);
    return ERROR_NO_SECURITY_ON_OBJECT;
  }
  const ProgramFolderAccess access;
  if (!access.ready()) return ::GetLastError();
  const DWORD error = access.ApplyTo(folder);
  if (error != 0) return error;
  return ProtectEntriesBelow(path, access);
}

std::uint32_t MakeProgramFolder(const std::wstring& folder) {
  const ProgramFolderAccess access;
  if (!access.ready()) return ::GetLastError();
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), access.descriptor(), FALSE};
  return ::CreateDirectoryW(LongPathForm(folder).c_str(), &attributes) ? 0 : ::GetLastError();
}

}  // namespace sys
