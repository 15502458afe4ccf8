/*
 * Checks how a typed install path becomes what the window shows. CheckPathEditText judges the text
 * against a drive list and yields a path state, ViewForPathState maps a state to controls and
 * messages, and ApplyLicenseRule combines the validity mark with the licence choice. Drives()
 * supplies a fixed list, so results do not depend on the machine's disks.
 */
#include <gtest/gtest.h>

#include "app/path_state.h"

namespace {

// C: 200 MB, D: 50 GB, F: unreadable.
std::vector<app::DriveInfo> Drives() {
  // The number is free space in MB, on the same scale as the app size: 50 GB is 50 * 1024 = 51200.
  // The text beside it goes into the disk line as it stands, so F: leaves nothing after the colon.
  return {
      {L"C:", L"200.00MB", 200, false, false},
      {L"D:", L"50.00G", 51200, true, true},
      {L"F:", L"", 0, false, false},
  };
}

TEST(PathStateTest, ViewsOfTheFourStates) {
  struct Case {
    int state;
    bool licenseSelected;
    bool installEnabled;
    bool pathControlsEnabled;
    app::ErrorLine errorLine;
    const wchar_t* errorText;
    const wchar_t* diskText;  // nullptr: unchanged
  };
  // Only state 2 enables install, and then only with the licence selected. State 7 gives the same
  // view as 0.
  const Case cases[] = {
      {0, true, false, false, app::ErrorLine::kUnchanged, L"", nullptr},
      {1, true, false, true, app::ErrorLine::kShown, L"可用空间不足，请更换盘符！", nullptr},
      {2, true, true, true, app::ErrorLine::kHidden, L"", nullptr},
      {2, false, false, true, app::ErrorLine::kHidden, L"", nullptr},
      {3, true, false, true, app::ErrorLine::kShown, L"当前盘符不存在", L"所需空间：300MB （可用空间：---）"},
      {7, true, false, false, app::ErrorLine::kUnchanged, L"", nullptr},
  };
  for (const auto& c : cases) {
    const auto view = app::ViewForPathState(c.state, c.licenseSelected, 300);
    EXPECT_EQ(view.installEnabled, c.installEnabled) << c.state;
    EXPECT_EQ(view.pathControlsEnabled, c.pathControlsEnabled) << c.state;
    EXPECT_EQ(view.errorLine, c.errorLine) << c.state;
    EXPECT_EQ(view.errorText, c.errorText) << c.state;
    EXPECT_EQ(view.diskText.has_value(), c.diskText != nullptr) << c.state;
    if (c.diskText) {
      EXPECT_EQ(*view.diskText, c.diskText) << c.state;
    }
  }
}

TEST(PathStateTest, TypedPaths) {
  struct Case {
    const wchar_t* text;
    float appSize;
    const wchar_t* userData;
    const wchar_t* diskText;  // nullptr: unchanged
    int pathState;            // -1: unchanged
  };
  // Free space equal to the app size gives state 2, while 300 against 200 gives 1 and the text
  // still counts as valid. A forbidden character, a doubled backslash or a drive that is absent or
  // not listed gives state 3 and leaves the disk text alone.
  const Case cases[] = {
      {L"d:/games", 300, L"valid", L"所需空间：300MB （可用空间：50.00G）", 2},
      {L"C:\\lanqi", 300, L"valid", L"所需空间：300MB （可用空间：200.00MB）", 1},
      {L"C:\\lanqi", 200, L"valid", L"所需空间：200MB （可用空间：200.00MB）", 2},  // equal is enough here
      {L"D:\\lanqi", 0, L"valid", L"所需空间：0MB （可用空间：50.00G）", 2},
      {L"F:\\lanqi", 300, L"valid", L"所需空间：300MB （可用空间：）", 1},
      {L"E:\\a<b", 300, L"invalid", nullptr, 3},
      {L"D:\\a<b", 300, L"invalid", nullptr, 3},
      {L"D:\\\\games", 300, L"invalid", nullptr, 3},
      {L"E:\\games", 300, L"invalid", nullptr, 3},
      {L"games", 300, L"invalid", nullptr, 3},
  };
  for (const auto& c : cases) {
    const auto check = app::CheckPathEditText(c.text, Drives(), c.appSize);
    EXPECT_EQ(check.userData, c.userData) << c.text;
    EXPECT_EQ(check.diskText.has_value(), c.diskText != nullptr) << c.text;
    // Both sides must hold a text before the optional is dereferenced; a mismatch has already been
    // reported by the check above.
    if (c.diskText && check.diskText) {
      EXPECT_EQ(*check.diskText, c.diskText) << c.text;
    }
    EXPECT_EQ(check.pathState.value_or(-1), c.pathState) << c.text;
  }
}

TEST(PathStateTest, DiskSpaceOfUnlistedPathChangesNothing) {
  EXPECT_FALSE(app::DiskSpaceForPath(L"\\\\server\\share\\lanqi", Drives(), 300));
  EXPECT_FALSE(app::DiskSpaceForPath(L"", Drives(), 300));
  // A lower-case letter still finds D:, so the empty results above come from paths that name no
  // listed drive.
  ASSERT_TRUE(app::DiskSpaceForPath(L"d:\\x\\lanqi", Drives(), 300));
}

TEST(PathStateTest, ProductFolderOnlyForValidText) {
  EXPECT_EQ(app::PathTextOnLostFocus(L"d:/games", L"valid"), L"d:/games\\lanqi");
  EXPECT_EQ(app::PathTextOnLostFocus(L"E:\\a<b", L"invalid"), L"E:\\a<b");
}

TEST(PathStateTest, LicenseRule) {
  struct Case {
    bool selected;
    const wchar_t* userData;
    bool installEnabled;
    bool tipVisible;
  };
  // Install needs both the licence and valid text. The tip follows the licence alone, so an
  // invalid path does not raise it.
  const Case cases[] = {
      {true, L"valid", true, false},
      {true, L"invalid", false, false},
      {false, L"valid", false, true},
      {false, L"invalid", false, true},
  };
  for (const auto& c : cases) {
    const auto view = app::ApplyLicenseRule(c.selected, c.userData);
    EXPECT_EQ(view.installEnabled, c.installEnabled) << c.selected << " " << c.userData;
    EXPECT_EQ(view.tipVisible, c.tipVisible) << c.selected << " " << c.userData;
  }
}

}  // namespace
