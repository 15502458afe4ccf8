// The finishing step on the UI thread once the package is in place
// (DownloadFileOK, FinishInstall): the client's files in the update folder,
// shortcuts, autostart, uninstall entry, custom.ini, the package's script.
// No step is undone when a later one fails, and none shows anything.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "sys/process_control.h"

namespace app {

// The states of the four options of the first page.
struct FinishOptions {
  bool desktop = true;           // OptDesktop
  bool startMenu = true;         // OptStartMenu
  bool taskbar = true;           // OptTaskBar selected
  bool taskbarSupported = true;  // m_bTaskBarSupported: the option is offered
  bool startOn = false;          // OptStartOn
};

struct FinishPaths {
  std::wstring installDir;  // strInstallDir, no trailing "\"
  std::wstring updateDir;   // strUpdateDir, ends with "\"
  float appSize = 0;        // m_fAppSize, megabytes
  // [Version] VerNo and Version of the received update.cfg, for the
  // uninstall entry.
  std::wstring verNo;
  std::wstring versionText = L"last";
  HANDLE installFolder = nullptr;  // the window's hold of installDir (sys/install_folder.h)
};

// productid.xml in folder, byte for byte; an older, longer file is cut to
// the new length. False when it cannot be written.
bool WriteProductIdFile(const std::wstring& folder, std::int32_t productId);

// DownloadFileOK's files: its log line, version.ini (CurrentVersion =
// versionText, [Version] Version of the received update.cfg) and
// productid.xml. The window then sets state 5 and runs FinishInstall(true).
void WriteClientVersionFiles(const std::wstring& updateDir, std::int32_t productId, const std::wstring& versionText);

// FinishInstall without its two window steps: the window sets
// m_bLaunchClient first and calls Close(0) after this returns. Waits for the
// package's script.bat with waitForScript (the window's: it keeps working).
void RunFinishSteps(const FinishPaths& paths, const FinishOptions& options, DesktopShell& shell,
                    const ProcessWait& waitForScript = {});

}  // namespace app
