// The survey of the fixed drives behind ScanDrives: which drives there are,
// how much each has free, and where the proposed install directory goes.
// The Windows layer asks the system and applies the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/volume_access.h"

namespace app {

// One fixed drive, kept in m_vecDrives in the system's order.
struct DriveInfo {
  std::wstring name;      // "D:"
  std::wstring freeText;  // FormatFreeSpace(free); "" when unread
  float free = 0;         // megabytes; 0 when unread
  bool enough = false;    // free > the needed size
  bool selected = false;  // the drive of the proposed directory
  // Its file system keeps access lists: only such a drive is proposed
  // (sys/volume_access.h).
  bool accessLists = true;
};

// One root of GetLogicalDriveStringsW with what the system says of it.
struct DriveProbe {
  std::wstring root;            // "D:\"
  bool fixed = false;           // GetDriveTypeW(root) == DRIVE_FIXED
  bool freeRead = false;        // GetDiskFreeSpaceExW("D:") succeeded
  std::uint64_t freeBytes = 0;  // its total number of free bytes
  // What GetVolumeInformationW(root) says of its access lists (fixed drives).
  sys::VolumeAccessLists volume = sys::VolumeAccessLists::kKept;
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

// The proposed directory keeps its drive when that drive has room and keeps
// access lists, or is not a fixed drive; otherwise it moves to the first
// fixed drive with room whose file system keeps access lists (not FAT32 or
// exFAT, nor one whose file system cannot be read: nothing installed there
// could be protected). When there is none it stays, and the install button
// then refuses such a drive.
DriveSurvey SurveyDrives(std::wstring_view defaultDir, float appSize, const std::vector<DriveProbe>& probes);

}  // namespace app
