#include <gtest/gtest.h>

#include "app/disk_space_text.h"
#include "app/drive_survey.h"

namespace {

constexpr std::uint64_t kMiB = 1024ull * 1024;

app::DriveProbe Fixed(const wchar_t* root, std::uint64_t freeMiB) { return {root, true, true, freeMiB * kMiB}; }
app::DriveProbe Unread(const wchar_t* root) { return {root, true, false, 0}; }
app::DriveProbe Removable(const wchar_t* root) { return {root, false, true, 100000 * kMiB}; }
app::DriveProbe OfVolume(const wchar_t* root, std::uint64_t freeMiB, sys::VolumeAccessLists volume) {
  return {root, true, volume != sys::VolumeAccessLists::kUnreadable, freeMiB * kMiB, volume};
}

TEST(DiskSpaceTextTest, FreeSpace) {
  struct Case {
    float megabytes;
    const wchar_t* text;
  };
  // The unit changes above 1024, not at it: 1024 stays in MB, while 1025 / 1024 = 1.001 is written
  // as 1.00G.
  const Case cases[] = {
      {512.5f, L"512.50MB"}, {20480, L"20.00G"}, {1024, L"1024.00MB"}, {1025, L"1.00G"},
      {51200, L"50.00G"},    {0, L"0.00MB"},     {1.5f, L"1.50MB"},    {0.004f, L"0.00MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::FormatFreeSpace(c.megabytes), c.text) << c.megabytes;
}

TEST(DiskSpaceTextTest, BytesToMegabytes) {
  EXPECT_EQ(app::FreeMegabytes(0), 0.0f);
  EXPECT_EQ(app::FreeMegabytes(512 * kMiB + kMiB / 2), 512.5f);
  EXPECT_EQ(app::FreeMegabytes(50ull * 1024 * kMiB), 51200.0f);
  // 2^64 bytes are 2^44 MB, about 1.76e13; a conversion through a signed or narrower integer would
  // fall short of the limit.
  EXPECT_GT(app::FreeMegabytes(UINT64_MAX), 1.7e13f);
}

TEST(DiskSpaceTextTest, NeededSpace) {
  struct Case {
    float appSize;
    const wchar_t* needed;
    const wchar_t* survey;
    const wchar_t* path;
    const wchar_t* invalid;
  };
  // Fractions are cut, not rounded: 300.9 shows as 300MB. A float can't hold 4294967295 and takes
  // the nearest value, 2^32, hence the text ending in 6.
  const Case cases[] = {
      {300, L"300MB", L"所需空间：300MB （可用空间：50.00G）", L"所需空间：300MB （可用空间：50.00G）",
       L"所需空间：300MB （可用空间：---）"},
      // No size in update.cfg: "---" after the survey, 0MB for typed paths.
      {0, L"---", L"所需空间：--- （可用空间：50.00G）", L"所需空间：0MB （可用空间：50.00G）",
       L"所需空间：0MB （可用空间：---）"},
      {300.9f, L"300MB", L"所需空间：300MB （可用空间：50.00G）", L"所需空间：300MB （可用空间：50.00G）",
       L"所需空间：300MB （可用空间：---）"},
      // The largest AppSize is shown as it is, not as a negative number.
      {4294967295.0f, L"4294967296MB", L"所需空间：4294967296MB （可用空间：50.00G）",
       L"所需空间：4294967296MB （可用空间：50.00G）", L"所需空间：4294967296MB （可用空间：---）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::NeededSpaceText(c.appSize), c.needed);
    EXPECT_EQ(app::SurveyDiskText(c.appSize, L"50.00G"), c.survey);
    EXPECT_EQ(app::PathDiskText(c.appSize, L"50.00G"), c.path);
    EXPECT_EQ(app::InvalidPathDiskText(c.appSize), c.invalid);
  }
}

TEST(DriveSurveyTest, DriveStringsAreFourCharacterSlots) {
  const wchar_t buffer[] = L"C:\\\0D:\\\0E:\\\0";
  // Three slots of three characters and a zero each; the length of 12 leaves out the literal's own
  // terminator.
  const std::wstring_view filled(buffer, 12);
  EXPECT_EQ(app::SplitDriveStrings(filled), (std::vector<std::wstring>{L"C:\\", L"D:\\", L"E:\\"}));
  // One character less takes the zero from the last slot, and E: is dropped although its three
  // letters are there.
  EXPECT_EQ(app::SplitDriveStrings(filled.substr(0, 11)), (std::vector<std::wstring>{L"C:\\", L"D:\\"}));
  EXPECT_TRUE(app::SplitDriveStrings(L"").empty());
}

TEST(DriveSurveyTest, MovesToFirstDriveWithRoom) {
  // C: has 200 MB where 300 are needed, so the proposal moves to D: and only its drive letter
  // changes. The 51200 MB there are written as 50.00G.
  const auto survey = app::SurveyDrives(L"C:\\Program Files (x86)\\lanqi", 300,
                                        {Fixed(L"C:\\", 200), Removable(L"A:\\"), Fixed(L"D:\\", 51200)});
  EXPECT_EQ(survey.proposedDir, L"D:\\Program Files (x86)\\lanqi");
  EXPECT_EQ(survey.diskText, L"所需空间：300MB （可用空间：50.00G）");
  EXPECT_EQ(survey.pathState, 2);
  EXPECT_EQ(survey.best.name, L"D:");
  // The removable drive is not listed, which makes D: index 1. ASSERT_EQ ends the test on another
  // count, before the indexing below could run past the end.
  ASSERT_EQ(survey.drives.size(), 2u);
  EXPECT_EQ(survey.drives[0].name, L"C:");
  EXPECT_EQ(survey.drives[0].freeText, L"200.00MB");
  EXPECT_FALSE(survey.drives[0].enough);
  EXPECT_FALSE(survey.drives[0].selected);
  EXPECT_TRUE(survey.drives[1].enough);
  EXPECT_TRUE(survey.drives[1].selected);
}

TEST(DriveSurveyTest, Outcomes) {
  struct Case {
    const char* name;
    const wchar_t* defaultDir;
    float appSize;
    std::vector<app::DriveProbe> probes;
    const wchar_t* proposedDir;
    const wchar_t* diskText;
    int pathState;
  };
  const Case cases[] = {
      {"proposed drive has room", L"C:\\Program Files\\lanqi", 300, {Fixed(L"C:\\", 1000), Fixed(L"D:\\", 51200)},
       L"C:\\Program Files\\lanqi", L"所需空间：300MB （可用空间：1000.00MB）", 2},
      {"no drive has room", L"C:\\Program Files\\lanqi", 300, {Fixed(L"C:\\", 200), Fixed(L"D:\\", 100)},
       L"C:\\Program Files\\lanqi", L"所需空间：300MB （可用空间：200.00MB）", 1},
      {"room means more than needed", L"C:\\lanqi", 300, {Fixed(L"C:\\", 300), Fixed(L"D:\\", 301)},
       L"D:\\lanqi", L"所需空间：300MB （可用空间：301.00MB）", 2},
      {"proposed drive not fixed", L"E:\\lanqi", 300, {Fixed(L"C:\\", 51200), Removable(L"E:\\")}, L"E:\\lanqi",
       L"所需空间：300MB （可用空间：）", 1},
      {"proposed drive unreadable", L"C:\\lanqi", 300, {Unread(L"C:\\"), Fixed(L"D:\\", 51200)}, L"C:\\lanqi",
       L"所需空间：300MB （可用空间：）", 1},
      {"no size in update.cfg", L"C:\\lanqi", 0, {Fixed(L"C:\\", 20480)}, L"C:\\lanqi",
       L"所需空间：--- （可用空间：20.00G）", 2},
      // An earlier directory typed in lower case moves as well.
      {"lower-case earlier directory", L"c:\\games\\lanqi", 300, {Fixed(L"C:\\", 10), Fixed(L"D:\\", 51200)},
       L"D:\\games\\lanqi", L"所需空间：300MB （可用空间：50.00G）", 2},
      {"no drives", L"C:\\lanqi", 300, {}, L"C:\\lanqi", L"所需空间：300MB （可用空间：）", 1},
      {"empty proposal", L"", 300, {Fixed(L"C:\\", 51200)}, L"", L"所需空间：300MB （可用空间：）", 1},
      // Nothing installed on FAT32 or exFAT could be protected: another
      // drive is proposed, even one with less room.
      {"proposed drive keeps no access lists", L"D:\\lanqi", 300,
       {Fixed(L"C:\\", 1000), OfVolume(L"D:\\", 51200, sys::VolumeAccessLists::kNone)}, L"C:\\lanqi",
       L"所需空间：300MB （可用空间：1000.00MB）", 2},
      {"a drive that keeps none is passed over", L"C:\\lanqi", 300,
       {Fixed(L"C:\\", 10), OfVolume(L"D:\\", 51200, sys::VolumeAccessLists::kNone), Fixed(L"E:\\", 2000)},
       L"E:\\lanqi", L"所需空间：300MB （可用空间：1.95G）", 2},
      {"a file system that cannot be read is passed over", L"C:\\lanqi", 300,
       {Fixed(L"C:\\", 10), OfVolume(L"D:\\", 0, sys::VolumeAccessLists::kUnreadable), Fixed(L"E:\\", 2000)},
       L"E:\\lanqi", L"所需空间：300MB （可用空间：1.95G）", 2},
      {"proposed drive's file system cannot be read", L"D:\\lanqi", 300,
       {Fixed(L"C:\\", 1000), OfVolume(L"D:\\", 0, sys::VolumeAccessLists::kUnreadable)}, L"C:\\lanqi",
       L"所需空间：300MB （可用空间：1000.00MB）", 2},
      // Stays for the install button to refuse, with the person's choice.
      {"no other drive", L"D:\\lanqi", 300, {Fixed(L"C:\\", 10), OfVolume(L"D:\\", 51200, sys::VolumeAccessLists::kNone)},
       L"D:\\lanqi", L"所需空间：300MB （可用空间：50.00G）", 2},
  };
  for (const auto& c : cases) {
    const auto survey = app::SurveyDrives(c.defaultDir, c.appSize, c.probes);
    EXPECT_EQ(survey.proposedDir, c.proposedDir) << c.name;
    EXPECT_EQ(survey.diskText, c.diskText) << c.name;
    EXPECT_EQ(survey.pathState, c.pathState) << c.name;
  }
}

TEST(DriveSurveyTest, UnreadDriveIsListedWithoutText) {
  const auto survey = app::SurveyDrives(L"D:\\lanqi", 300, {Unread(L"C:\\"), Fixed(L"D:\\", 51200)});
  ASSERT_EQ(survey.drives.size(), 2u);
  EXPECT_EQ(survey.drives[0].name, L"C:");
  // FormatFreeSpace writes zero as 0.00MB, so an empty text tells a drive that couldn't be read
  // from a full one.
  EXPECT_EQ(survey.drives[0].freeText, L"");
  EXPECT_EQ(survey.drives[0].free, 0.0f);
  EXPECT_FALSE(survey.drives[0].enough);
}

}  // namespace
