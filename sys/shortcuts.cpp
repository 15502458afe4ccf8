#include "sys/shortcuts.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "sys/client_names.h"
#include "sys/fs_helpers.h"
#include "sys/handles.h"
#include "sys/user_files.h"
#include "sys/user_roots.h"
#include "sys/product_names.h"
#include "sys/public_function.h"
#include "sys/shell_folders.h"
#include "sys/shell_log.h"
#include "sys/taskbar_pin.h"
#include "sys/text_codec.h"
#include "sys/tree_entry.h"
#include "sys/user_dirs.h"

namespace {

// MAX_PATH is 260 and counts the terminator, so a path of 259 characters is the longest accepted.
constexpr std::size_t kShortcutPathChars = MAX_PATH - 1;
constexpr int kGroupFolderAttempts = 3;
constexpr DWORD kGroupFolderRetryMs = 100;
constexpr ULONGLONG kMaxLinkBytes = 1 << 20;

std::wstring ShortcutIn(const std::wstring& folder, const std::wstring& name) { return folder + L"\\" + name + L".lnk"; }

// The client's shortcut: bin\lanqi.exe, started in bin, with bin\logo.ico.
void CreateClientShortcut(const std::wstring& installDir, const std::wstring& folder, const std::wstring& name) {
  CreateShortcut(installDir + L"\\bin\\lanqi.exe", folder, name + L".lnk", installDir + L"\\bin",
                 installDir + L"\\bin\\logo.ico", 0);
}

// Every entry of folder, and of its subfolders, passes IsShortcutGroupEntry.
bool HoldsOnlyShortcuts(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const sys::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  // A folder that cannot be listed counts as holding something else, so the group is kept.
  if (!find) return false;
  do {
    const std::wstring name = entry.cFileName;
    const DWORD attributes = entry.dwFileAttributes;
    // A link to a folder does not count as a real one and is not entered, since its contents lie
    // elsewhere.
    const bool realFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // Leaving out "." and ".." keeps the recursion from walking the folder itself or its parent
    // again. The tests stand first, so only real subfolders are entered.
    const bool folderOfShortcuts = realFolder && name != L"." && name != L".." && HoldsOnlyShortcuts(folder + L"\\" + name);
    if (!sys::IsShortcutGroupEntry(name, attributes, folderOfShortcuts)) return false;
  } while (::FindNextFileW(find.get(), &entry));
  return true;
}

// A group named by update.cfg (or the display name) is deleted only when it
// is a real folder right in startMenu, is none of the shell's own folders
// and holds nothing but shortcuts: the name could be "Programs".
void DeleteGroupIfPresent(const std::wstring& startMenu, const std::wstring& name) {
  const std::wstring group = startMenu + L"\\" + name;
  const DWORD attributes = ::GetFileAttributesW(group.c_str());
  // A group that is not there ends silently; the log line below is for a folder that exists but is
  // kept.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // With an empty startMenu the group would be "\name", a folder in the root of the current drive.
  // The walk through the contents stands last, so it runs only when the cheaper tests have passed.
  if (startMenu.empty() || !sys::IsUsableGroupName(name) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      sys::IsUserRoot(group) || !HoldsOnlyShortcuts(group)) {
    sys::LogPathLine(L"[DeleteStartMenuGroup] kept, not a group of shortcuts: ", group, L"");
    return;
  }
  DeleteDirectoryTree(group);
}

// The shell link's file contents, as its IPersistFile::Save would write them.
bool SaveLinkBytes(IShellLinkW* link, std::string& bytes) {
  sys::ComPtr<IPersistStream> persist;
  if (FAILED(link->QueryInterface(IID_IPersistStream, persist.put_void()))) return false;
  sys::ComPtr<IStream> stream;
  // The TRUE given to CreateStreamOnHGlobal makes the stream free its memory block when it is
  // released, so no return path has to.
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) || FAILED(persist->Save(stream.get(), TRUE))) {
    return false;
  }
  STATSTG stat = {};
  // Beyond 1 MiB the link is refused before any memory is reserved for it; the limit also keeps
  // the size within the ULONG that Read takes.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxLinkBytes) return false;
  bytes.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  // Saving left the position at the end, so it goes back to the start before the read. A short
  // read counts as failure, so true means that bytes holds the whole link.
  return SUCCEEDED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr)) &&
         SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) && read == bytes.size();
}

}  // namespace

bool CreateShortcut(const std::wstring& target, const std::wstring& folder, const std::wstring& name,
                    const std::wstring& workingDirectory, const std::wstring& icon, int iconIndex) {
  // Declared before link, so it is destroyed after it: the interface has to be released while COM
  // is still initialized on this thread.
  const sys::ScopedCoInit com;
  sys::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return false;
  }
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(workingDirectory.c_str());
  // An icon file that does not exist is not set, and the link then has no icon location of its
  // own.
  if (!icon.empty() && ::PathFileExistsW(icon.c_str())) link->SetIconLocation(icon.c_str(), iconIndex);
  link->SetShowCmd(SW_SHOWNORMAL);
  const std::wstring path = folder + L"\\" + name;
  if (path.size() > kShortcutPathChars) return false;  // would not fit the shell's path buffer
  // Saved into memory and written through a checked handle: the folder may
  // be the user's, and a save by path would follow a planted link.
  std::string bytes;
  return SaveLinkBytes(link.get(), bytes) && sys::WriteUserFile(path, bytes, false);
}

bool DeleteFileLogged(const std::wstring& path) {
  // A missing file gives false just as a failed deletion does, but without a log line.
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const bool deleted = sys::DeleteUserFile(path);
  sys::LogPathLine(L"删除文件【", path, deleted ? L"】成功" : L"】失败，确认未被其他进程访问，或有写权限");
  return deleted;
}

void DeleteTitleShortcut(const std::wstring& folder) { sys::DeleteUserFile(ShortcutIn(folder, kProductTitle)); }

void RemoveLegacyShortcuts(DesktopShell& shell) {
  const std::wstring title = kProductTitle;
  UnpinNamedShortcuts(shell, GetQuickLaunchDir(), GetCommonDesktopDir(), title);
  for (const std::wstring& startMenu : {GetProgramsDir(0), GetProgramsDir(1), GetProgramsDir(2), GetCommonStartMenuDir()}) {
    RemoveFolderTree(startMenu + L"\\" + title);
  }
  for (const std::wstring& desktop :
       {GetDesktopDir(), GetCommonDesktopDirectory(), GetCommonDesktopDir(), GetQuickLaunchDir()}) {
    DeleteTitleShortcut(desktop);
  }
}

void CreateDesktopShortcut(const std::wstring& installDir) {
  const std::wstring& name = g_productName;
  const std::wstring userDesktop = GetDesktopDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  DeleteFileLogged(ShortcutIn(userDesktop, name));
  DeleteFileLogged(ShortcutIn(commonDesktop, name));
  for (const std::wstring& oldName : g_oldProductNames) {
    DeleteFileLogged(ShortcutIn(userDesktop, oldName));
    DeleteFileLogged(ShortcutIn(commonDesktop, oldName));
  }
  if (!EnsureDirectoryExists(commonDesktop + L"\\")) return;
  CreateClientShortcut(installDir, commonDesktop, name);
}

void CreateStartMenuShortcuts(const std::wstring& installDir) {
  const std::wstring& name = g_productName;
  const std::wstring userStartMenu = GetStartMenuDir();
  const std::wstring commonStartMenu = GetCommonStartMenuDir();
  // The user's start menu is cleaned too, although the new group is made only under
  // commonStartMenu; a group left there would otherwise stand beside the new one.
  for (const std::wstring& oldName : g_oldProductNames) {
    DeleteGroupIfPresent(userStartMenu, oldName);
    DeleteGroupIfPresent(commonStartMenu, oldName);
  }
  DeleteGroupIfPresent(userStartMenu, name);
  DeleteGroupIfPresent(commonStartMenu, name);

  const std::wstring group = commonStartMenu + L"\\" + name;
  for (int attempt = 1;; ++attempt) {
    if (EnsureDirectoryExists(group + L"\\")) break;
    // Read at once, because Sleep and the logging may change the thread's last error.
    const DWORD error = ::GetLastError();
    ::Sleep(kGroupFolderRetryMs);
    CPublicFunction::WriteLog("MakeSureDirectoryPathExists return FALSE CODE:" + std::to_string(static_cast<int>(error)) +
                              " : " + WideToThreadAcp(group));
    // Tested after the wait and the log line, so each of the three failures is logged and followed
    // by 100 ms. The third one gives up without creating either shortcut.
    if (attempt == kGroupFolderAttempts) return;
  }
  CreateClientShortcut(installDir, group, name);
  // This link has a fixed name whatever the display name is, and it starts in installDir, not in
  // bin.
  CreateShortcut(installDir + L"\\uninstall.exe", group, L"卸载.lnk", installDir, installDir + L"\\bin\\logo.ico", 0);
}
