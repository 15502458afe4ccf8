/*
 * Checks the rules for an install directory with tables of inputs and expected results: which
 * paths are valid, how the product folder is appended, which folders of a chain are to be
 * protected, and when a held directory is refused. The drives, folder chains and directory facts
 * are built in memory, so the results don't hang on the machine's own drives or owners. The loops
 * use EXPECT rather than ASSERT, so a failing row doesn't hide the rows after it, and they attach
 * the row's text or label to the failure.
 */
#include <gtest/gtest.h>

#include "app/install_dir_rules.h"

namespace {

// The entries differ in name alone and share the same other values, so a test built on this list
// turns on drive names only.
std::vector<app::DriveInfo> FixedDrives(std::initializer_list<const wchar_t*> names) {
  std::vector<app::DriveInfo> drives;
  for (const wchar_t* name : names) drives.push_back(app::DriveInfo{name, L"1.00G", 1024, true, false});
  return drives;
}

// Most refused rows differ from an accepted one in a single point: D:\a<b uses a listed drive, so
// only its character can refuse it. D:/\a shows that a slash and a backslash side by side count as
// two separators in a row.
TEST(InstallDirRulesTest, ValidInstallPath) {
  const auto drives = FixedDrives({L"C:", L"D:"});
  struct Case {
    const wchar_t* text;
    bool valid;
  };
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

// The same path form on a listed C: passes in the test above. An empty list has to mean that no
// drive matches, not that the drive goes unchecked.
TEST(InstallDirRulesTest, NoDrivesMeansNothingIsValid) {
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
  // Empty text stays empty, so a cleared field doesn't become a bare relative lanqi.
  EXPECT_EQ(app::AppendProductFolder(L""), L"");
}

TEST(InstallDirRulesTest, FoldersToProtect) {
  using Folders = std::vector<std::wstring>;
  // The chain runs from the outermost folder to the install directory itself, and existed[i] tells
  // whether chain[i] was there beforehand.
  const Folders chain = {L"D:\\Tools", L"D:\\Tools\\x", L"D:\\Tools\\x\\lanqi"};
  struct Case {
    const char* what;
    Folders chain;
    std::vector<bool> existed;
    Folders protect;
  };
  // A folder that was just made is protected; one that existed is protected only as the last of
  // the chain with the product's name. So {true, false, false} gives chain[1] and chain[2], {true,
  // true, true} gives chain[2] alone, and an existing D:\Games gives nothing. Three folders with
  // one flag can't be paired up, and the result is then empty.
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

// The facts of a held directory in, the refusal's code and log line out
// ("" when it is taken).
TEST(InstallDirRulesTest, RefuseInstallDir) {
  using sys::VolumeAccessLists;
  const std::wstring path = L"D:\\x\\lanqi";
  const std::wstring user = L"S-1-5-21-1004336348-1177238915-682003330-1001";
  const std::wstring trustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
  // The starting point for the rows: a directory on NTFS with the given owner. The variants below
  // change only the facts they are about.
  const auto facts = [&](const std::wstring& owner) {
    app::InstallDirFacts f;
    f.owner = owner;
    f.systemFolderOwner = trustedInstaller;
    f.fileSystem = L"NTFS";
    return f;
  };
  // Administrators own this one, which passes on NTFS, so a refusal must come from the volume.
  const auto withVolume = [&](VolumeAccessLists volume, const wchar_t* fileSystem) {
    app::InstallDirFacts f = facts(L"S-1-5-32-544");
    f.volume = volume;
    f.fileSystem = fileSystem;
    return f;
  };
  // The owner is empty as well, yet the row expects 32 and not the owner's 1307: a failed open is
  // reported ahead of the ownership rule.
  app::InstallDirFacts sharingViolation = facts(L"");
  sharingViolation.openError = 32;  // someone holds it with DELETE
  app::InstallDirFacts link = facts(L"S-1-5-32-544");
  link.plainFolder = false;
  // The same user is refused in another row. Here the owner equals systemFolderOwner, and that
  // match is what lets it through.
  app::InstallDirFacts underWine = facts(user);
  underWine.systemFolderOwner = user;  // every file the user's, the system's own too
  struct Case {
    const char* what;
    app::InstallDirFacts facts;
    bool existed;
    std::uint32_t error;  // 0: taken
    std::wstring log;
  };
  const std::wstring at = L": " + path;
  // With the user as owner, existed decides: true gives 1307, false gives 0. The volume rows are
  // refused with either flag, since a folder that was just made can't be protected there either.
  const Case cases[] = {
      {"an earlier installation's folder, Administrators'", facts(L"S-1-5-32-544"), true, 0, L""},
      {"SYSTEM's", facts(L"S-1-5-18"), true, 0, L""},
      {"TrustedInstaller's", facts(trustedInstaller), true, 0, L""},
      {"made by a standard user before", facts(user), true, 1307,
       L"[CMainFrame::StartInstall] install directory owned by " + user +
           L", not by Administrators, SYSTEM or TrustedInstaller, refused" + at},
      {"an owner that cannot be read", facts(L""), true, 1307,
       L"[CMainFrame::StartInstall] install directory owned by nobody known, not by Administrators, SYSTEM or "
       L"TrustedInstaller, refused" + at},
      {"made by the installer just now: protected next", facts(user), false, 0, L""},
      {"the owner of the system's own folder", underWine, true, 0, L""},
      {"FAT32", withVolume(VolumeAccessLists::kNone, L"FAT32"), false, 1350,
       L"[CMainFrame::StartInstall] the volume keeps no access lists (FAT32), refused" + at},
      {"exFAT, an earlier installation", withVolume(VolumeAccessLists::kNone, L"exFAT"), true, 1350,
       L"[CMainFrame::StartInstall] the volume keeps no access lists (exFAT), refused" + at},
      {"a file system that cannot be read", withVolume(VolumeAccessLists::kUnreadable, L""), false, 1005,
       L"[CMainFrame::StartInstall] the volume's file system cannot be read, refused" + at},
      {"held by another program", sharingViolation, true, 32,
       L"[CMainFrame::StartInstall] install directory not held, errCode=32" + at},
      {"a junction", link, true, 4395, L"[CMainFrame::StartInstall] install directory is a link or no folder, refused" + at},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refusal = app::RefuseInstallDir(c.facts, c.existed, path);
    // No refusal is mapped to 0 and an empty line, so accepted and refused rows share one layout.
    EXPECT_EQ(refusal ? refusal->error : 0u, c.error);
    EXPECT_EQ(refusal ? refusal->log : L"", c.log);
  }
}

}  // namespace
