// OnVersionInfo's reading: the downloaded update.cfg, an earlier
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

// Reads tempDir + "qvapp\update.cfg" and the uninstall entry. The window then
// sets m_fAppSize, the two flags and m_strDefaultDir, calls
// SetProductNames(cfg.newName, cfg.oldNames) and ScanDrives.
VersionInfo ReadVersionInfo(const std::wstring& tempDir);

// Every root of GetLogicalDriveStringsW with its type and, for fixed drives,
// the free space, for SurveyDrives.
std::vector<DriveProbe> ProbeDrives();

}  // namespace app
