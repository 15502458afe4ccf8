// OnVersionInfo's reading: what the received update.cfg says, an earlier
// installation and the proposed directory; and the drives ScanDrives surveys.
#pragma once

#include <string>
#include <vector>

#include "app/drive_survey.h"
#include "app/installed_version.h"
#include "app/update_cfg.h"

namespace app {

struct VersionInfo {
  UpdateCfg cfg;             // AppSize, Version, NewName, OldName, ...
  ExistingInstall existing;  // m_bOldVersionInstalled, m_bSameVersionInstalled
  std::wstring defaultDir;   // m_strDefaultDir
};

// cfg is the received update.cfg (never its copy on disk); reads the
// uninstall entry. The window then sets m_fAppSize, the two flags and
// m_strDefaultDir, calls SetProductNames(cfg.newName, cfg.oldNames) and
// ScanDrives.
VersionInfo ReadVersionInfo(const UpdateCfg& cfg);

// The directory of the installation the uninstall entry names, whether or
// not its files are all there ("" when there is no entry).
std::wstring InstalledDirectory();

// Every root of GetLogicalDriveStringsW with its type and, for fixed drives,
// the free space and whether its file system keeps access lists, for
// SurveyDrives.
std::vector<DriveProbe> ProbeDrives();

}  // namespace app
