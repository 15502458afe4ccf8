/*
 * Pins down the rules for the install folder: which paths are accepted, how the product folder is
 * appended, and which folders of a path get protected. The fixed drives and the flags for existing
 * folders are passed in, so no result depends on the disks of the machine. The tests walk tables
 * of literals and share no state.
 */
#include <gtest/gtest.h>

#include "app/install_dir_rules.h"

namespace {

// Drives are named as "C:", without a backslash. Only the name differs from one entry to the next.
std::vector<app::DriveInfo> FixedDrives(std::initializer_list<const wchar_t*> names) {
  std::vector<app::DriveInfo> drives;
  for (const wchar_t* name : names) drives.push_back(app::DriveInfo{name, L"1.00G", 1024, true, false});
  return drives;
}

TEST(InstallDirRulesTest, ValidInstallPath) {
  const auto drives = FixedDrives({L"C:", L"D:"});
  struct Case {
    const wchar_t* text;
    bool valid;
  };
  // A colon is accepted as the second character and nowhere else. Slashes and backslashes count
  // alike when doubled, too, so the mixed D:/\a is refused like D:\\a. The last row begins with a
  // full-width letter, which is no drive letter.
  const Case cases[] = {
      {L"D:\\Games\\lanqi", true},
      {L"d:/games", true},  // slashes count as backslashes, letters in any case
      {L"D:", true},
      {L"D:\\", true},
      {L"c:\\Program Files (x86)\\lanqi\\", true},
      {L"D:\\游戏\\澜启", true},
      {L"E:\\a", false},  // E: is not a fixed drive
      {L"E:\\a<b", false},
      {L"D:\\a<b", false},
      {L"D:\\a>b", false},
      {L"D:\\a:b", false},
      {L"D:\\a*", false},
      {L"D:\\a?", false},
      {L"D:\\\"a\"", false},
      {L"D:\\a|b", false},
      {L"D:\\\\a", false},  // two backslashes in a row
      {L"D:\\a\\\\b", false},
      {L"D:/\\a", false},
      {L"D:\\a//b", false},
      {L"D:a", false},  // third character must be a separator
      {L"D", false},
      {L"", false},
      {L"\\\\server\\share", false},
      {L"1:\\a", false},
      {L":\\a", false},
      {L"ＤDrive", false},
  };
  for (const auto& c : cases) EXPECT_EQ(app::IsValidInstallPath(c.text, drives), c.valid) << c.text;
}

TEST(InstallDirRulesTest, NoDrivesMeansNothingIsValid) {
  // An empty drive list refuses even a well-formed path.
  EXPECT_FALSE(app::IsValidInstallPath(L"C:\\lanqi", {}));
}

// Typed text on losing the focus, and the folder dialog's choice: the dialog
// appends the product folder whatever the folder is called.
TEST(InstallDirRulesTest, ProductFolder) {
  struct Case {
    const wchar_t* text;
    const wchar_t* typed;
    const wchar_t* browsed;
  };
  const Case cases[] = {
      {L"D:\\Games", L"D:\\Games\\lanqi", L"D:\\Games\\lanqi"},
      {L"D:\\Games\\", L"D:\\Games\\lanqi", L"D:\\Games\\lanqi"},
      {L"D:\\Games\\LanQi", L"D:\\Games\\LanQi", L"D:\\Games\\LanQi\\lanqi"},
      {L"D:\\lanqi\\", L"D:\\lanqi", L"D:\\lanqi\\lanqi"},
      {L"D:\\lanqi", L"D:\\lanqi", L"D:\\lanqi\\lanqi"},
      {L"D:\\", L"D:\\lanqi", L"D:\\lanqi"},
      {L"D:", L"D:\\lanqi", L"D:\\lanqi"},
      {L"d:/games", L"d:/games\\lanqi", L"d:/games\\lanqi"},  // the user's letters and slashes stay
      {L"D:\\lanqi2", L"D:\\lanqi2\\lanqi", L"D:\\lanqi2\\lanqi"},
      {L"D:\\my lanqi", L"D:\\my lanqi\\lanqi", L"D:\\my lanqi\\lanqi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::AppendProductFolder(c.text), c.typed) << c.text;
    EXPECT_EQ(app::BrowsedInstallDir(c.text), c.browsed) << c.text;
  }
  // Empty text stays empty instead of turning into a bare \lanqi.
  EXPECT_EQ(app::AppendProductFolder(L""), L"");
}

TEST(InstallDirRulesTest, FoldersToProtect) {
  using Folders = std::vector<std::wstring>;
  const Folders chain = {L"D:\\Tools", L"D:\\Tools\\x", L"D:\\Tools\\x\\lanqi"};
  struct Case {
    const char* what;
    Folders chain;
    std::vector<bool> existed;
    Folders protect;
  };
  // existed[i] belongs to chain[i], outermost folder first. A folder that did not exist is
  // protected; one that did is protected only when it is the product folder. In the second row
  // Tools existed and drops out, while x and lanqi stay. Lists of different lengths protect
  // nothing.
  const Case cases[] = {
      {"all made by us", chain, {false, false, false}, chain},
      {"the user's folders stay as they are", chain, {true, false, false}, {chain[1], chain[2]}},
      {"an earlier installation's folder", chain, {true, true, true}, {chain[2]}},
      {"product folder in any case", {L"D:\\LanQi"}, {true}, {L"D:\\LanQi"}},
      {"an existing folder of the user's", {L"D:\\Games"}, {true}, {}},
      {"made by us, whatever its name", {L"D:\\new"}, {false}, {L"D:\\new"}},
      {"a drive root has no folders", {}, {}, {}},
      {"mismatched flags", chain, {true}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(app::FoldersToProtect(c.chain, c.existed), c.protect) << c.what;
}

}  // namespace

