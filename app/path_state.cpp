/*
 * Works out plain values for the first page's controls from the path text, the drive list and the
 * licence choice, and touches no control itself. CheckPathEditText judges an edit and, if the text
 * is valid, asks DiskSpaceForPath for the space; the state they give is one ViewForPathState can
 * turn into flags and texts. Nothing is kept between calls, so the caller must hand the user data
 * back to PathTextOnLostFocus and ApplyLicenseRule.
 */
#include "app/path_state.h"

#include "app/disk_space_text.h"
#include "app/install_dir_rules.h"
#include "app/installer_texts.h"
#include "app/text_util.h"

namespace app {

PathStateView ViewForPathState(int state, bool licenseSelected, float appSize) {
  PathStateView view;
  switch (state) {
    case kPathStateNoSpace:
      view.pathControlsEnabled = true;
      view.errorLine = ErrorLine::kShown;
      view.errorText = kTextNoSpace;
      break;
    case kPathStateReady:
      view.installEnabled = licenseSelected;
      view.pathControlsEnabled = true;
      view.errorLine = ErrorLine::kHidden;
      break;
    case kPathStateInvalidPath:
      view.pathControlsEnabled = true;
      view.errorLine = ErrorLine::kShown;
      view.errorText = kTextNoSuchDrive;
      view.diskText = InvalidPathDiskText(appSize);
      break;
    // State 0 and unknown numbers keep the view's defaults: both flags false, no disk text.
    default:
      break;
  }
  return view;
}

std::optional<DiskSpaceUpdate> DiskSpaceForPath(std::wstring_view pathText, const std::vector<DriveInfo>& drives,
                                                float appSize) {
  if (pathText.empty()) return std::nullopt;
  const wchar_t letter = AsciiUpper(pathText.substr(0, 1))[0];
  for (const DriveInfo& drive : drives) {
    if (drive.name.empty() || AsciiUpper(drive.name.substr(0, 1))[0] != letter) continue;
    // An exact fit counts as room: appSize 1.5 with free 1.5 gives kPathStateReady, with free 1.25
    // kPathStateNoSpace.
    DiskSpaceUpdate update;
    update.diskText = PathDiskText(appSize, drive.freeText);
    // Written so that a size that is no number finds no room.
    update.pathState = appSize <= drive.free ? kPathStateReady : kPathStateNoSpace;
    return update;
  }
  return std::nullopt;
}

PathEditCheck CheckPathEditText(std::wstring_view text, const std::vector<DriveInfo>& drives, float appSize) {
  PathEditCheck check;
  if (!IsValidInstallPath(text, drives)) {
    check.userData = kPathInvalid;
    check.pathState = kPathStateInvalidPath;
    return check;
  }
  check.userData = kPathValid;
  // When no listed drive matches, both optionals stay empty and only the user data is new.
  if (const auto update = DiskSpaceForPath(text, drives, appSize)) {
    check.diskText = update->diskText;
    check.pathState = update->pathState;
  }
  return check;
}

std::wstring PathTextOnLostFocus(std::wstring_view text, std::wstring_view userData) {
  return userData == kPathValid ? AppendProductFolder(text) : std::wstring(text);
}

LicenseView ApplyLicenseRule(bool licenseSelected, std::wstring_view pathUserData) {
  // Compared with "invalid", not "valid": user data that is still empty does not block the install
  // button here.
  return LicenseView{licenseSelected && pathUserData != kPathInvalid, !licenseSelected};
}

}  // namespace app
