// The survey of the fixed drives behind ScanDrives: which drives there are,
// how much each has free, and where the proposed install directory goes.
// The Windows layer asks the system and applies the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One fixed drive, kept in m_vecDrives in the system's order.
struct DriveInfo {
  std::wstring name;      // "D:"
  std::wstring freeText;  // FormatFreeSpace(free); "" when unread
  float free = 0;         // megabytes; 0 when unread
  bool enough = false;    // free > the needed size
  bool selected = false;  // the drive of the proposed directory
};

// One root of GetLogicalDriveStringsW with what the system says of it.
struct DriveProbe {
  std::wstring root;            // "D:\"
  bool fixed = false;           // GetDriveTypeW(root) == DRIVE_FIXED
  bool freeRead = false;        // GetDiskFreeSpaceExW("D:") succeeded
  std::uint64_t freeBytes = 0;  // its total number of free bytes
};

// The roots in GetLogicalDriveStringsW's buffer: length / 4 slots of a
// letter, a colon, a backslash and a terminator.
std::vector<std::wstring> SplitDriveStrings(std::wstring_view buffer);

struct DriveSurvey {
  std::vector<DriveInfo> drives;  // the fixed drives, unread ones included
  std::wstring proposedDir;       // the text for pathEdit
  DriveInfo best;                 // the proposed directory's drive; empty when none
  std::wstring diskText;          // the space line
  int pathState = 1;              // SetPathState: 2 when best has enough room, else 1
};

// The proposed directory keeps its drive when that drive has room or is not
// a fixed drive; otherwise it moves to the first fixed drive with room. When
// no drive has room it stays.
DriveSurvey SurveyDrives(std::wstring_view defaultDir, float appSize, const std::vector<DriveProbe>& probes);

}  // namespace app
