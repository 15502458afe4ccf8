#include "tests/support/junction.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "sys/handles.h"

namespace testing_support {

namespace {

bool SetMountPoint(HANDLE handle, const std::wstring& target) {
  // Mount-point reparse data: tag, data length, reserved, then the offsets
  // and lengths of the substitute and print names and the names themselves.
  const std::wstring substitute = L"\\??\\" + target;
  const WORD substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  std::vector<BYTE> data(16 + substituteBytes + 2 * sizeof(wchar_t), 0);
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  const WORD fields[6] = {static_cast<WORD>(data.size() - 8), 0, 0, substituteBytes,
                          static_cast<WORD>(substituteBytes + sizeof(wchar_t)), 0};
  std::memcpy(data.data(), &tag, sizeof(tag));
  std::memcpy(data.data() + 4, fields, sizeof(fields));
  std::memcpy(data.data() + 16, substitute.c_str(), substituteBytes);
  DWORD returned = 0;
  return ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()), nullptr, 0,
                           &returned, nullptr) != FALSE;
}

bool IsReparsePoint(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  const sys::UniqueHandle handle(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return handle && SetMountPoint(handle.get(), target) && IsReparsePoint(link);
}

bool TurnIntoJunction(const std::wstring& folder, const std::wstring& target) {
  const sys::UniqueHandle handle(::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                               nullptr));
  return handle && SetMountPoint(handle.get(), target) && IsReparsePoint(folder);
}

}  // namespace testing_support
