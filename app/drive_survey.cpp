#include "app/drive_survey.h"

#include "app/disk_space_text.h"
#include "app/text_util.h"

namespace app {

namespace {

constexpr std::size_t kDriveSlotChars = 4;

// Every occurrence of drive (upper case) in dir, in either case, becomes
// replacement: an earlier directory typed as d:\games must move as well.
std::wstring ReplaceDrive(std::wstring_view dir, std::wstring_view drive, std::wstring_view replacement) {
  std::wstring result;
  const std::wstring upper = AsciiUpper(dir);
  std::size_t from = 0;
  // The search runs on the upper-case copy but the pieces are cut from dir, so the other letters
  // keep their case; both must have the same length. With D: and E:, d:\games becomes E:\games. An
  // empty drive would match without advancing and loop forever, hence the check.
  for (std::size_t at = upper.find(drive); !drive.empty() && at != std::wstring::npos; at = upper.find(drive, from)) {
    result.append(dir.substr(from, at - from));
    result.append(replacement);
    from = at + drive.size();
  }
  result.append(dir.substr(from));
  return result;
}

}  // namespace

std::vector<std::wstring> SplitDriveStrings(std::wstring_view buffer) {
  std::vector<std::wstring> roots;
  // The division drops an incomplete slot at the end.
  const std::size_t count = buffer.size() / kDriveSlotChars;
  for (std::size_t i = 0; i < count; ++i) {
    const std::wstring_view slot = buffer.substr(i * kDriveSlotChars, kDriveSlotChars);
    roots.emplace_back(slot.substr(0, slot.find(L'\0')));
  }
  return roots;
}

DriveSurvey SurveyDrives(std::wstring_view defaultDir, float appSize, const std::vector<DriveProbe>& probes) {
  DriveSurvey survey;
  const std::wstring proposedDrive = AsciiUpper(defaultDir.substr(0, 2));
  bool keepProposed = true;
  for (const DriveProbe& probe : probes) {
    if (!probe.fixed) continue;
    DriveInfo drive;
    drive.name = probe.root.substr(0, 2);
    drive.accessLists = probe.volume == sys::VolumeAccessLists::kKept;
    const bool proposed = AsciiUpper(drive.name) == proposedDrive;
    if (proposed && !drive.accessLists) keepProposed = false;
    if (probe.freeRead) {
      drive.free = FreeMegabytes(probe.freeBytes);
      drive.freeText = FormatFreeSpace(drive.free);
      drive.enough = drive.free > appSize;
      if (proposed) {
        drive.selected = true;
        survey.best = drive;
        if (!drive.enough) keepProposed = false;
      }
    }
    survey.drives.push_back(drive);
  }

  survey.proposedDir = std::wstring(defaultDir);
  if (!keepProposed) {
    for (DriveInfo& drive : survey.drives) {
      if (!drive.enough || !drive.accessLists) {
        drive.selected = false;
        continue;
      }
      drive.selected = true;
      survey.proposedDir = ReplaceDrive(defaultDir, proposedDrive, drive.name);
      survey.best = drive;
      break;
    }
  }

  survey.diskText = SurveyDiskText(appSize, survey.best.freeText);
  survey.pathState = survey.best.enough ? 2 : 1;
  return survey;
}

}  // namespace app
