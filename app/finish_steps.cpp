#include "app/finish_steps.h"

#include <windows.h>
#include <shlobj.h>

#include "app/finish_files.h"
#include "app/install_locations.h"
#include "app/installer_texts.h"
#include "sys/fs_helpers.h"
#include "sys/module_file.h"
#include "sys/user_files.h"
#include "sys/process_control.h"
#include "sys/public_function.h"
#include "sys/registry.h"
#include "sys/shortcuts.h"
#include "sys/taskbar_pin.h"

namespace app {

bool WriteProductIdFile(const std::wstring& folder, std::int32_t productId) {
  // Replaced whole: a tail left over from a longer file would make the XML
  // unreadable. The update folder is the user's: written by checked handle.
  return sys::WriteUserFile(UpdateDirFile(folder, kProductIdName), ProductIdFileBytes(productId));
}

void WriteClientVersionFiles(const std::wstring& updateDir, std::int32_t productId, const std::wstring& versionText) {
  CPublicFunction::WriteLog(kLogDownloadFileOk);
  WriteCurrentVersion(updateDir, versionText);
  WriteProductIdFile(updateDir, productId);
}

void RunFinishSteps(const FinishPaths& paths, const FinishOptions& options, DesktopShell& shell,
                    const ProcessWait& waitForScript) {
  RemoveLegacyShortcuts(shell);
  if (options.desktop) CreateDesktopShortcut(paths.installDir);
  if (options.startMenu) CreateStartMenuShortcuts(paths.installDir);
  if (options.taskbarSupported && options.taskbar) PinClientToTaskbar(shell);
  if (options.startOn) SetAutoStart(paths.installDir);
  WriteUninstallEntry(paths.installDir, paths.verNo, paths.versionText, GetOwnFileTitle(),
                      EstimatedSizeKiB(paths.appSize));

  const std::wstring customIni = UpdateDirFile(paths.updateDir, kCustomIniName);
  for (const IniValue& value :
       CustomIniValues(options.desktop, options.startMenu, options.taskbarSupported, options.taskbar)) {
    sys::WriteUserProfileString(customIni, value.section, value.key, value.value);
  }
  // The shell picks up the new shortcuts and icons.
  ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
  RunPostInstallScript(paths.installFolder, InstallDirWithSlash(paths.installDir), waitForScript);
}

}  // namespace app
