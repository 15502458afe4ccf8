// Rules on the install directory typed or browsed on the first page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive_survey.h"
#include "sys/volume_access.h"

namespace app {

// Every install directory ends in this folder.
inline constexpr wchar_t kProductFolder[] = L"lanqi";

// A drive letter of one of drives (only fixed drives are listed), a colon,
// then a backslash or slash and folder names without \ / : * ? " < > |, no two
// separators in a row. "D:" and "D:\" are valid.
bool IsValidInstallPath(std::wstring_view text, const std::vector<DriveInfo>& drives);

// text with "\lanqi" appended unless its last component is already lanqi
// (any case); a final backslash is dropped first, except after a bare drive.
// D:\Games gives D:\Games\lanqi, D:\lanqi\ gives D:\lanqi, D:\ gives
// D:\lanqi, "" stays "".
std::wstring AppendProductFolder(std::wstring_view text);

// The folder dialog's choice plus "\lanqi", whatever the folder is called.
std::wstring BrowsedInstallDir(std::wstring_view chosenFolder);

// Which folders of an install directory get the program folder's access list
// (sys/protected_folder.h): chain is the directory's folders outermost first,
// existed says which of them were there before the installer made the rest.
// Every folder the installer made, and the install directory itself when it
// was there already and is the product folder (an earlier installation).
// Other folders that were there (the user's) are never changed.
std::vector<std::wstring> FoldersToProtect(const std::vector<std::wstring>& chain, const std::vector<bool>& existed);

// What the held install directory's handle says (sys/install_folder.h).
struct InstallDirFacts {
  std::uint32_t openError = 0;  // 0: held
  bool plainFolder = true;      // a folder, no link
  sys::VolumeAccessLists volume = sys::VolumeAccessLists::kKept;
  std::wstring fileSystem;         // for the log
  std::wstring owner;              // SID text
  std::wstring systemFolderOwner;  // sys/folder_owner.h
  std::wstring ownAccount;         // sys/folder_owner.h
};

// Codes of the "cannot create" message for a refused directory.
inline constexpr std::uint32_t kErrorForeignOwner = 1307;     // ERROR_INVALID_OWNER
inline constexpr std::uint32_t kErrorNoAccessLists = 1350;    // ERROR_NO_SECURITY_ON_OBJECT
inline constexpr std::uint32_t kErrorVolumeUnreadable = 1005; // ERROR_UNRECOGNIZED_VOLUME

struct InstallDirRefusal {
  std::uint32_t error;  // shown in "无法创建目标目录，权限不足！（错误代码：%d）"
  std::wstring log;     // "[CMainFrame::StartInstall] ..."
};

// Whether the installer may install into path, which it holds: it must be
// a folder and no link, on a volume that keeps access lists; one that was
// there before (existed) must be owned by Administrators, SYSTEM or
// TrustedInstaller (sys/folder_owner.h): protection cannot take it from
// whoever made it. A folder the installer made itself is protected next,
// which makes it the Administrators'. Nothing when it may.
std::optional<InstallDirRefusal> RefuseInstallDir(const InstallDirFacts& facts, bool existed, const std::wstring& path);

}  // namespace app
