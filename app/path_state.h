// What the first page's controls show after each check of the install
// directory: SetPathState, UpdateDiskSpaceText, the edit's checks and the
// licence check box. The window applies the returned views.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive_survey.h"

namespace app {

// User data of pathEdit after the last check.
inline constexpr wchar_t kPathValid[] = L"valid";
inline constexpr wchar_t kPathInvalid[] = L"invalid";

// SetPathState's states.
enum PathState : int {
  kPathStateDisabled = 0,      // before the survey
  kPathStateNoSpace = 1,       // "可用空间不足，请更换盘符！"
  kPathStateReady = 2,         // install allowed when the licence is accepted
  kPathStateInvalidPath = 3,   // "当前盘符不存在"
};

enum class ErrorLine { kUnchanged, kHidden, kShown };

struct PathStateView {
  bool installEnabled = false;       // installBtn
  bool pathControlsEnabled = false;  // pathEdit and browseBtn
  ErrorLine errorLine = ErrorLine::kUnchanged;
  std::wstring errorText;                // diskTextError when shown
  std::optional<std::wstring> diskText;  // diskText when it changes
};

// licenseSelected: OptLicense is selected now. Unknown states change nothing
// but disable the controls, as state 0 does.
PathStateView ViewForPathState(int state, bool licenseSelected, float appSize);

struct DiskSpaceUpdate {
  std::wstring diskText;
  int pathState = kPathStateNoSpace;
};

// UpdateDiskSpaceText: the first drive whose letter is the path's first
// character (any case); nothing when there is none.
std::optional<DiskSpaceUpdate> DiskSpaceForPath(std::wstring_view pathText, const std::vector<DriveInfo>& drives,
                                                float appSize);

// OnTextChanged of pathEdit: the new user data, then either the space line
// for a valid path (when its drive is listed) or state 3.
struct PathEditCheck {
  std::wstring userData;
  std::optional<std::wstring> diskText;
  std::optional<int> pathState;
};
PathEditCheck CheckPathEditText(std::wstring_view text, const std::vector<DriveInfo>& drives, float appSize);

// pathEdit's text after it lost the focus: the product folder is appended
// only while the user data says "valid".
std::wstring PathTextOnLostFocus(std::wstring_view text, std::wstring_view userData);

// The licence check box rule, applied in state 1 only, on the state after
// the click. The free space plays no part.
struct LicenseView {
  bool installEnabled = false;
  bool tipVisible = false;  // labelLicenseTip
};
LicenseView ApplyLicenseRule(bool licenseSelected, std::wstring_view pathUserData);

}  // namespace app
