// AppSize comes from the server: at its edges, every size the installer
// derives from it stays in range, and normal sizes read as before.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/disk_space_text.h"
#include "app/drive_survey.h"
#include "app/finish_files.h"
#include "app/path_state.h"
#include "app/update_cfg.h"

namespace {

constexpr std::uint64_t k50GiB = 50ull << 30;

struct Derived {
  const wchar_t* needed;      // NeededSpaceText: after the survey
  const wchar_t* pathLine;    // PathDiskText: after a typed path
  std::uint32_t estimatedKiB;  // EstimatedSize of the uninstall entry
  bool room;                   // on a drive with 50 GiB free, by the survey and by a typed path alike
};

void ExpectDerived(float appSize, const Derived& d) {
  EXPECT_EQ(app::NeededSpaceText(appSize), d.needed);
  EXPECT_EQ(app::PathDiskText(appSize, L"50.00G"), std::wstring(L"所需空间：") + d.pathLine + L" （可用空间：50.00G）");
  EXPECT_EQ(app::EstimatedSizeKiB(appSize), d.estimatedKiB);
  const app::DriveSurvey survey = app::SurveyDrives(L"C:\\lanqi", appSize, {{L"C:\\", true, true, k50GiB}});
  EXPECT_EQ(survey.pathState, d.room ? 2 : 1);
  const auto typed = app::DiskSpaceForPath(L"C:\\lanqi", survey.drives, appSize);
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(typed->pathState, d.room ? app::kPathStateReady : app::kPathStateNoSpace);
}

TEST(SizeEdgesTest, AppSizeTextFromUpdateCfg) {
  struct Case {
    const wchar_t* text;
    std::uint32_t appSize;
    Derived derived;
  };
  const Case cases[] = {
      {L"300", 300, {L"300MB", L"300MB", 307200, true}},
      {L"0", 0, {L"---", L"0MB", 0, true}},
      {L"4194303", 4194303, {L"4194303MB", L"4194303MB", 4294966272u, false}},
      {L"4294967295", 4294967295u, {L"4294967296MB", L"4294967296MB", 4294967295u, false}},
      {L"1000000000000", 4294967295u, {L"4294967296MB", L"4294967296MB", 4294967295u, false}},
      {L"1e12", 1, {L"1MB", L"1MB", 1024, true}},  // the digits before the first other character
      {L"-1", 0, {L"---", L"0MB", 0, true}},
      {L"-4294967296", 0, {L"---", L"0MB", 0, true}},
      {L"NaN", 0, {L"---", L"0MB", 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    const app::UpdateCfg cfg =
        app::ReadUpdateCfg(app::ProfileText(std::wstring(L"[Update]\r\nAppSize=") + c.text + L"\r\n"));
    EXPECT_EQ(cfg.appSize, c.appSize);
    ExpectDerived(static_cast<float>(cfg.appSize), c.derived);
  }
}

// The size is a float on its way: values no update.cfg gives stay defined too.
TEST(SizeEdgesTest, SizesNoUpdateCfgGives) {
  struct Case {
    const char* name;
    float appSize;
    Derived derived;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"1e12", 1e12f, {L"999999995904MB", L"999999995904MB", 4294967295u, false}},
      {"past the text's limit", 1e16f, {L"999999986991104MB", L"999999986991104MB", 4294967295u, false}},
      {"infinite", inf, {L"999999986991104MB", L"999999986991104MB", 4294967295u, false}},
      {"negative", -1, {L"---", L"0MB", 0, true}},
      {"negative infinite", -inf, {L"---", L"0MB", 0, true}},
      {"not a number", std::nanf(""), {L"0MB", L"0MB", 0, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectDerived(c.appSize, c.derived);
  }
}

}  // namespace
