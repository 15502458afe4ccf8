// The install directory, held by handle from its check until the script has
// run and the client has been started. Opened without following a link and
// without sharing delete: nobody can rename, remove or replace it meanwhile,
// nor any folder above it (Windows renames no folder with an open entry
// below it), so a parent that is not protected cannot be swapped either.
// What the installer runs from it is reached through this handle
// (sys/open_entry.h, OpenBelow).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "sys/handles.h"
#include "sys/volume_access.h"

namespace sys {

class InstallFolder {
 public:
  InstallFolder() = default;
  // Opens and holds path (an existing folder) and reads what its handle says.
  static InstallFolder Hold(const std::wstring& path);

  bool held() const { return handle_.valid(); }
  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  // The system error of the open; 0 when held.
  std::uint32_t openError() const { return openError_; }
  // The entry is a folder and no reparse point.
  bool plainFolder() const { return plainFolder_; }
  VolumeAccessLists volume() const { return volume_; }
  const std::wstring& fileSystem() const { return fileSystem_; }  // "NTFS", "FAT32", ...; "" when unread
  const std::wstring& owner() const { return owner_; }            // SID text; "" when unread
  // The owner of the system's own folder (sys/folder_owner.h).
  const std::wstring& systemFolderOwner() const { return systemFolderOwner_; }
  // This process's account when its token is not split by UAC, else "" (sys/folder_owner.h).
  const std::wstring& ownAccount() const { return ownAccount_; }

 private:
  UniqueHandle handle_;
  std::wstring path_;
  std::uint32_t openError_ = ERROR_INVALID_HANDLE;
  bool plainFolder_ = false;
  VolumeAccessLists volume_ = VolumeAccessLists::kUnreadable;
  std::wstring fileSystem_;
  std::wstring owner_;
  std::wstring systemFolderOwner_;
  std::wstring ownAccount_;
};

// The volume of root ("D:\"), for the drive survey.
VolumeAccessLists VolumeOfRoot(const std::wstring& root);

}  // namespace sys
