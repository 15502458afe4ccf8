#include "app/finish_steps.h"

#include <windows.h>
#include <shlobj.h>

#include "app/finish_files.h"
#include "app/install_locations.h"
#include "app/installer_texts.h"
#include "sys/fs_helpers.h"
#include "sys/handles.h"
#include "sys/module_file.h"
#include "sys/process_control.h"
#include "sys/public_function.h"
#include "sys/registry.h"
#include "sys/shortcuts.h"
#include "sys/taskbar_pin.h"
#include "sys/user_dirs.h"

namespace app {

bool WriteProductIdFile(const std::wstring& folder, std::int32_t productId) {
  const std::string bytes = ProductIdFileBytes(productId);
  const std::wstring path = UpdateDirFile(folder, kProductIdName);
  EnsureDirectoryExists(path);
  sys::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  // Left over from a longer file, the tail would make the XML unreadable.
  ::SetEndOfFile(file.get());
  return ok;
}

void WriteClientVersionFiles(const std::wstring& updateDir, std::int32_t productId, const std::wstring& versionText) {
  CPublicFunction::WriteLog(kLogDownloadFileOk);
  WriteCurrentVersion(updateDir, versionText);
  WriteProductIdFile(updateDir, productId);
}

void RunFinishSteps(const FinishPaths& paths, const FinishOptions& options) {
  RemoveLegacyShortcuts();
  if (options.desktop) CreateDesktopShortcut(paths.installDir);
  if (options.startMenu) CreateStartMenuShortcuts(paths.installDir);
  if (options.taskbarSupported && options.taskbar) PinClientToTaskbar();
  if (options.startOn) SetAutoStart(paths.installDir);
  WriteUninstallEntry(paths.installDir, paths.verNo, paths.versionText, GetOwnFileTitle(),
                      EstimatedSizeKiB(paths.appSize));

  const std::wstring customIni = UpdateDirFile(paths.updateDir, kCustomIniName);
  for (const IniValue& value :
       CustomIniValues(options.desktop, options.startMenu, options.taskbarSupported, options.taskbar)) {
    ::WritePrivateProfileStringW(value.section, value.key, value.value, customIni.c_str());
  }
  // The shell picks up the new shortcuts and icons.
  ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
  RunPostInstallScript(InstallDirWithSlash(paths.installDir));
}

}  // namespace app
