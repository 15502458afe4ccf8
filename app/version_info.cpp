#include "app/version_info.h"

#include <windows.h>

#include "app/profile_file.h"
#include "sys/install_folder.h"
#include "sys/registry.h"
#include "sys/shell_folders.h"

namespace app {

VersionInfo ReadVersionInfo(const UpdateCfg& cfg) {
  VersionInfo info;
  info.cfg = cfg;
  std::wstring uninstallString;
  if (GetInstalledUninstallString(uninstallString)) {
    info.existing = JudgeExistingInstall(uninstallString, GetInstalledVersion(),
                                         PathExistsOnDisk(UninstallerPath(uninstallString)),
                                         info.cfg.version);
  }
  // Without an uninstall entry, existing still has its initial values here.
  info.defaultDir = ProposedInstallDir(info.existing.directory, GetDefaultInstallDir());
  return info;
}

std::wstring InstalledDirectory() {
  std::wstring uninstallString;
  if (!GetInstalledUninstallString(uninstallString)) return std::wstring();
  // Only the directory is taken from the result, so the version and file arguments are fillers.
  return JudgeExistingInstall(uninstallString, L"", false, 0).directory;
}

std::vector<DriveProbe> ProbeDrives() {
  std::vector<DriveProbe> probes;
  const DWORD needed = ::GetLogicalDriveStringsW(0, nullptr);
  if (needed == 0) return probes;
  std::wstring buffer(needed, L'\0');
  const DWORD length = ::GetLogicalDriveStringsW(needed, buffer.data());
  if (length == 0 || length >= needed) return probes;
  buffer.resize(length);
  for (const std::wstring& root : SplitDriveStrings(buffer)) {
    DriveProbe probe;
    probe.root = root;
    probe.fixed = ::GetDriveTypeW(root.c_str()) == DRIVE_FIXED;
    if (probe.fixed) {
      ULARGE_INTEGER freeToCaller = {}, total = {}, totalFree = {};
      probe.freeRead = ::GetDiskFreeSpaceExW(root.substr(0, 2).c_str(), &freeToCaller, &total, &totalFree) != 0;
      if (probe.freeRead) probe.freeBytes = totalFree.QuadPart;
      probe.volume = sys::VolumeOfRoot(root);
    }
    probes.push_back(std::move(probe));
  }
  return probes;
}

}  // namespace app
