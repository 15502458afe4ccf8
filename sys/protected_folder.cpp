#include "sys/protected_folder.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "sys/handles.h"
#include "sys/long_path.h"
#include "sys/pinned_path.h"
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
    BOOL present = FALSE, defaulted = FALSE;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl_, &defaulted);
    ::GetSecurityDescriptorOwner(descriptor, &owner_, &defaulted);
  }
  bool ready() const { return dacl_ != nullptr && owner_ != nullptr; }
  PSECURITY_DESCRIPTOR descriptor() const { return descriptor_.get(); }

  DWORD ApplyTo(HANDLE object) const {
    return ::SetSecurityInfo(object, SE_FILE_OBJECT,
                             OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                 PROTECTED_DACL_SECURITY_INFORMATION,
                             owner_, nullptr, dacl_, nullptr);
  }

 private:
  UniqueLocalMem<void> descriptor_;
  PACL dacl_ = nullptr;
  PSID owner_ = nullptr;
};

constexpr DWORD kAccess = READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES;

bool IsLink(HANDLE object) {
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  return !QueryEntry(object, attributes, links) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void LogPassed(const std::wstring& path, DWORD error) {
  CPublicFunction::WriteLog(L"[ProtectProgramFolder] not protected, errCode=" +
                            std::to_wstring(static_cast<int>(error)) + L": " + path);
}

// Entries left by an earlier installation, or by anybody while the folder was
// open to them, get the same list: otherwise they keep the old one.
void ProtectEntriesBelow(const std::wstring& folder, const ProgramFolderAccess& access) {
  WIN32_FIND_DATAW entry;
  UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (!find) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    const UniqueHandle object = OpenNoFollow(path, kAccess, kShareAll);
    DWORD error = object ? 0 : ::GetLastError();
    if (object && IsLink(object.get())) continue;  // made a link since it was listed
    if (object) error = access.ApplyTo(object.get());
    if (error != 0) {
      LogPassed(path, error);
      continue;
    }
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ProtectEntriesBelow(path, access);
  } while (::FindNextFileW(find.get(), &entry));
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
  ProtectEntriesBelow(path, access);
  return 0;
}

std::uint32_t MakeProgramFolder(const std::wstring& folder) {
  const ProgramFolderAccess access;
  if (!access.ready()) return ::GetLastError();
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), access.descriptor(), FALSE};
  return ::CreateDirectoryW(LongPathForm(folder).c_str(), &attributes) ? 0 : ::GetLastError();
}

}  // namespace sys
