#include "sys/install_folder.h"

#include <aclapi.h>
#include <sddl.h>

#include "sys/long_path.h"

namespace sys {
namespace {

// READ_CONTROL for the owner, WRITE_DAC and WRITE_OWNER for the protection
// by this same handle; no FILE_SHARE_DELETE.
constexpr DWORD kHoldAccess =
    READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kHoldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kNoFollow = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

std::wstring SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text)) return std::wstring();
  const UniqueLocalMem<wchar_t> textOwner(text);
  return text;
}

std::wstring OwnerOf(HANDLE object) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
    return std::wstring();
  }
  const UniqueLocalMem<void> descriptorOwner(descriptor);
  return SidText(owner);
}

// The account of a token that UAC did not split (no filtered twin): every
// program of it has these rights already.
std::wstring UnsplitOwnAccount() {
  UniqueHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::wstring();
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  if (!::GetTokenInformation(token.get(), TokenElevationType, &type, sizeof(type), &size) ||
      type != TokenElevationTypeDefault) {
    return std::wstring();
  }
  alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
  if (!::GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size)) return std::wstring();
  return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

std::wstring SystemFolderOwner() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  const UniqueHandle folder(::CreateFileW(system, READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, kNoFollow, nullptr));
  return folder ? OwnerOf(folder.get()) : std::wstring();
}

}  // namespace

InstallFolder InstallFolder::Hold(const std::wstring& path) {
  InstallFolder folder;
  folder.path_ = path;
  while (folder.path_.size() > 3 && folder.path_.back() == L'\\') folder.path_.pop_back();
  folder.handle_.reset(::CreateFileW(LongPathForm(folder.path_).c_str(), kHoldAccess, kHoldShare, nullptr,
                                     OPEN_EXISTING, kNoFollow, nullptr));
  if (!folder.handle_) {
    folder.openError_ = ::GetLastError();
    return folder;
  }
  folder.openError_ = 0;
  BY_HANDLE_FILE_INFORMATION info = {};
  folder.plainFolder_ = ::GetFileInformationByHandle(folder.handle_.get(), &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                        !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  wchar_t fileSystem[MAX_PATH + 1] = {};
  DWORD flags = 0;
  const bool read = ::GetVolumeInformationByHandleW(folder.handle_.get(), nullptr, 0, nullptr, nullptr, &flags,
                                                    fileSystem, ARRAYSIZE(fileSystem)) != FALSE;
  folder.volume_ = JudgeVolume(read, flags);
  folder.fileSystem_ = read ? fileSystem : L"";
  folder.owner_ = OwnerOf(folder.handle_.get());
  folder.systemFolderOwner_ = SystemFolderOwner();
  folder.ownAccount_ = UnsplitOwnAccount();
  return folder;
}

VolumeAccessLists VolumeOfRoot(const std::wstring& root) {
  DWORD flags = 0;
  const bool read = ::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) != FALSE;
  return JudgeVolume(read, flags);
}

}  // namespace sys
