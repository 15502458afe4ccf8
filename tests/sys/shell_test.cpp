/*
 * Runs the folder lookups, shortcut writing, start menu groups, product names and taskbar pins
 * against the real shell folders and registry of the account running the tests. A typical test
 * puts old files in place, sets the product names, opens a LogTail, makes one call, then reads
 * shortcuts back from disk and compares the log line by line. The tail is opened after the setup,
 * so that only lines of the call under test are compared. The product names are globals, which the
 * fixture resets after each test. Shell folders outlive a test, so what is put there is handed to
 * ShellLitter for removal.
 */
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sys/fs_helpers.h"
#include "sys/product_names.h"
#include "sys/shell_folders.h"
#include "sys/shortcuts.h"
#include "sys/taskbar_pin.h"
#include "sys/text_codec.h"
#include "tests/support/fixture_client.h"
#include "tests/support/log_tail.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/shortcut_reader.h"
#include "tests/support/under_wine.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::Gbk;
using testing_support::LogTail;
using testing_support::PathExists;
using testing_support::ReadShortcut;
using testing_support::ScopedRegistryValue;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

// Initialising this variable registers the environment before main runs the tests, which is when
// the framework needs to know of it. The framework owns the object, so it must not be deleted
// here.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"shelltest"));

// The two places a common folder is read from, this one first. They are spelled out separately so
// that a test can set one and empty the other.
const std::wstring kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::wstring kShellFoldersWow64 = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Asks the shell directly, as the independent side of a comparison. The result code is not looked
// at: a failed call gives an empty string, which FoldersFromTheShellAndTheRegistry rejects as an
// expected value.
std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::wstring Lnk(const std::wstring& folder, const std::wstring& name) { return folder + L"\\" + name + L".lnk"; }

// A log line with a path in it, as the shell routines write them.
std::string PathLine(const wchar_t* before, const std::wstring& path, const wchar_t* after) {
  // The fixed text and the path go through different conversions. Converting the joined line at
  // once would give other bytes wherever the thread's code page differs from that of the fixed
  // text.
  return Gbk(before) + WideToThreadAcp(path) + Gbk(after);
}

// What an unpin or pin logs where there is no desktop shell of the signed-in
// user to run the verb (a test prefix without Wine's desktop): the verb is
// not run at all, and fails.
std::vector<std::string> VerbNotRun(const wchar_t* method, const std::wstring& shortcut, const wchar_t* outcome) {
  // Two lines in the order they are logged: first why the verb did not run, then the outcome. For
  // a shortcut x.lnk and UnpinFromTaskbar, the second is 快捷方式【x.lnk】unpin失败！
  return {PathLine((std::wstring(L"[") + method + L"] not run, no desktop shell of the signed-in user: ").c_str(),
                   shortcut, L""),
          PathLine(L"快捷方式【", shortcut, outcome)};
}
std::vector<std::string> UnpinNotRun(const std::wstring& shortcut) {
  return VerbNotRun(L"UnpinFromTaskbar", shortcut, L"】unpin失败！");
}

// Files and folders a test puts into the shell's folders, removed at the end.
class ShellLitter {
 public:
  // Goes backwards, so files tracked after their folder go before it. A path that is already gone,
  // because the code under test deleted it, is not a directory and ends in a DeleteFileW whose
  // failure is ignored. Trees are made writable first, since a read-only file in them would stop
  // the deletion.
  ~ShellLitter() {
    for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) {
      if (::PathIsDirectoryW(it->c_str())) {
        testing_support::MakeTreeWritable(*it);
        DeleteDirectoryTree(*it);
      } else {
        ::DeleteFileW(it->c_str());
      }
    }
  }
  // Will be removed (it may be created by the code under test).
  const std::wstring& Track(const std::wstring& path) { return paths_.emplace_back(path); }
  // Missing parent folders are made as well, but only the file is tracked. A test that wants such
  // a folder gone must track it itself, or rely on the call under test to delete it.
  const std::wstring& File(const std::wstring& path) {
    ::SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    EXPECT_TRUE(WriteWholeFile(path, "x")) << testing::PrintToString(path);
    return Track(path);
  }
  const std::wstring& Folder(const std::wstring& path) {
    ::SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    return Track(path);
  }

 private:
  // Track, File and Folder return references into this vector, and adding another path may move
  // its strings. The tests that keep a returned path therefore copy it into a string of their own.
  std::vector<std::wstring> paths_;
};

// An install directory with the files the shortcuts point at.
struct InstallDir {
  // The files are only pointed at, never run, so a few bytes are enough. Without withIcon there is
  // no logo.ico, and the shortcuts are then expected to carry no icon at all. The body may call
  // bin() because temp, which it builds on, is constructed before the body starts.
  explicit InstallDir(bool withIcon) {
    ::CreateDirectoryW(bin().c_str(), nullptr);
    WriteWholeFile(bin() + L"\\lanqi.exe", "MZ");
    WriteWholeFile(path() + L"\\uninstall.exe", "MZ");
    if (withIcon) WriteWholeFile(bin() + L"\\logo.ico", "ico");
  }
  const std::wstring& path() const { return temp.path(); }
  std::wstring bin() const { return path() + L"\\bin"; }
  WinTempDir temp;
};

class ShellTest : public ::testing::Test {
 protected:
  // Names left by one test would decide which files the next one deletes. Two empty arguments
  // bring back the product title as the name, and the list of old names is cleared first, as the
  // looping tests do before they set names.
  void TearDown() override {
    g_oldProductNames.clear();
    SetProductNames(L"", L"");
  }
  // The ASSERT inside returns from this helper only. The calling test goes on with its remaining
  // checks after a shortcut that cannot be read.
  static void ExpectClientShortcut(const std::wstring& file, const InstallDir& install, bool withIcon) {
    SCOPED_TRACE(testing::PrintToString(file));
    const auto shortcut = ReadShortcut(file);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->target, install.bin() + L"\\lanqi.exe");
    EXPECT_EQ(shortcut->workingDirectory, install.bin());
    EXPECT_EQ(shortcut->icon, withIcon ? install.bin() + L"\\logo.ico" : L"");
    EXPECT_EQ(shortcut->arguments, L"");
    EXPECT_EQ(shortcut->showCommand, SW_SHOWNORMAL);
  }
};

TEST_F(ShellTest, FoldersFromTheShellAndTheRegistry) {
  struct Case {
    const char* name;
    std::wstring actual;
    std::wstring expected;
  };
  const std::wstring appData = ShellFolder(CSIDL_APPDATA);
  // Numbers 0 and 1 select the user's own folders, while 2 and 7 both give the common programs
  // folder. The common desktop and common start menu are compared with literal paths, so these
  // rows expect the standard folder layout on drive C.
  const Case cases[] = {
      {"desktop", GetDesktopDir(), ShellFolder(CSIDL_DESKTOPDIRECTORY)},
      {"quick launch", GetQuickLaunchDir(), appData + L"\\Microsoft\\Internet Explorer\\Quick Launch"},
      {"start menu", GetStartMenuDir(), ShellFolder(CSIDL_STARTMENU)},
      {"programs 0", GetProgramsDir(0), ShellFolder(CSIDL_PROGRAMS)},
      {"programs 1", GetProgramsDir(1), ShellFolder(CSIDL_STARTMENU)},
      {"programs 2", GetProgramsDir(2), ShellFolder(CSIDL_COMMON_PROGRAMS)},
      {"programs 7", GetProgramsDir(7), ShellFolder(CSIDL_COMMON_PROGRAMS)},
      {"common desktop directory", GetCommonDesktopDirectory(), ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY)},
      {"common desktop", GetCommonDesktopDir(), L"C:\\users\\Public\\Desktop"},
      {"common start menu", GetCommonStartMenuDir(), L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu"},
      {"install", GetDefaultInstallDir(), ShellFolder(CSIDL_PROGRAM_FILES) + L"\\lanqi"},
  };
  for (const auto& c : cases) {
    // Without this check, a folder unknown to both sides would pass as two equal empty strings.
    EXPECT_FALSE(c.expected.empty()) << c.name;
    EXPECT_EQ(c.actual, c.expected) << c.name;
  }
}

// Traces the lookup in its order: the plain key, then Wow6432Node, then a fallback to the user's
// desktop or to Quick Launch. The fallback is taken when neither key has the value, and also when
// the folder found cannot be used.
TEST_F(ShellTest, RegistryFoldersAndTheirFallbacks) {
  WinTempDir temp;
  const std::wstring existing = temp.path();
  const std::wstring missing = temp.Child(L"missing");
  struct Case {
    const char* name;
    const wchar_t* value;
    std::wstring plain;  // "" = no such value
    std::wstring wow64;
    std::wstring (*routine)();
    std::wstring expected;
  };
  // The fallback folders in the last column are worked out here, before a row changes the
  // registry.
  const Case cases[] = {
      {"desktop from the plain key", L"Common Desktop", existing, L"", GetCommonDesktopDir, existing},
      {"desktop from Wow6432Node", L"Common Desktop", L"", existing, GetCommonDesktopDir, existing},
      {"plain key first", L"Common Desktop", existing, missing, GetCommonDesktopDir, existing},
      {"desktop missing", L"Common Desktop", L"", L"", GetCommonDesktopDir, GetDesktopDir()},
      {"desktop not writable", L"Common Desktop", missing, L"", GetCommonDesktopDir, GetDesktopDir()},
      {"start menu", L"Common Start Menu", existing, L"", GetCommonStartMenuDir, existing},
      {"start menu missing", L"Common Start Menu", L"", L"", GetCommonStartMenuDir, GetQuickLaunchDir()},
      {"start menu not writable", L"Common Start Menu", missing, L"", GetCommonStartMenuDir, GetQuickLaunchDir()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are taken over in each row, even where the row wants only one. A value of the
    // machine's own left in the other key could otherwise answer the lookup and hide the fallback.
    ScopedRegistryValue plain(HKEY_LOCAL_MACHINE, kShellFolders, c.value);
    ScopedRegistryValue wow64(HKEY_LOCAL_MACHINE, kShellFoldersWow64, c.value);
    for (auto [value, text] : {std::pair{&plain, c.plain}, std::pair{&wow64, c.wow64}}) {
      if (text.empty()) {
        value->Delete();
      } else {
        value->SetString(text);
      }
    }
    EXPECT_EQ(c.routine(), c.expected);
    // The plain lookup does not judge the folder. In the row "desktop not writable" it still
    // returns the missing path, while GetCommonDesktopDir turns to the user's desktop. With
    // neither value set, it returns an empty string.
    EXPECT_EQ(GetShellFolderFromRegistry(c.value), !c.plain.empty() ? c.plain : c.wow64);
  }
}

TEST_F(ShellTest, CreateShortcutWritesWhatLoadsBack) {
  InstallDir install(true);
  WinTempDir folder;
  const std::wstring target = install.bin() + L"\\lanqi.exe";
  const std::wstring icon = install.bin() + L"\\logo.ico";
  struct Case {
    const wchar_t* name;
    std::wstring icon;
    int iconIndex;
    bool saved;
    std::wstring expectedIcon;
  };
  // An icon is optional: a path to a file that does not exist, or an empty one, is left out and
  // the shortcut is still saved. Only the file name with a | in it makes the call fail.
  const Case cases[] = {
      {L"澜启股票.lnk", icon, 0, true, icon},
      {L"second icon.lnk", icon, 3, true, icon},
      {L"no icon file.lnk", install.bin() + L"\\none.ico", 0, true, L""},
      {L"no icon.lnk", L"", 0, true, L""},
      {L"bad|name.lnk", icon, 0, false, L""},  // not a valid file name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    EXPECT_EQ(CreateShortcut(target, folder.path(), c.name, install.bin(), c.icon, c.iconIndex), c.saved);
    const auto shortcut = ReadShortcut(folder.path() + L"\\" + c.name);
    // Checks both directions: a reported success must have left a readable shortcut, and a
    // reported failure must have left none.
    ASSERT_EQ(shortcut.has_value(), c.saved);
    if (!c.saved) continue;
    EXPECT_EQ(shortcut->target, target);
    EXPECT_EQ(shortcut->workingDirectory, install.bin());
    EXPECT_EQ(shortcut->icon, c.expectedIcon);
    // The index has a meaning only together with an icon file, so it is not compared for shortcuts
    // without one.
    if (!c.expectedIcon.empty()) {
      EXPECT_EQ(shortcut->iconIndex, c.iconIndex);
    }
    EXPECT_EQ(shortcut->showCommand, SW_SHOWNORMAL);
  }
  // An existing file is replaced.
  ASSERT_TRUE(CreateShortcut(install.path() + L"\\uninstall.exe", folder.path(), L"澜启股票.lnk", install.path(), L"", 0));
  EXPECT_EQ(ReadShortcut(folder.Child(L"澜启股票.lnk"))->target, install.path() + L"\\uninstall.exe");
}

// The shortcut path is built in a buffer of 260 characters: 259 fit, longer
// paths are refused rather than cut short.
TEST_F(ShellTest, ShortcutPathLimit) {
  InstallDir install(false);
  WinTempDir folder;
  for (const auto& [chars, saved] : {std::pair<std::size_t, bool>{259, true}, std::pair<std::size_t, bool>{260, false}}) {
    SCOPED_TRACE(chars);
    // Pads the name so that the full path has exactly the wanted length; 1 is the backslash and 4
    // the ".lnk". With a folder of 40 characters and a limit of 259, that gives 214 letters: 40 +
    // 1 + 214 + 4 = 259.
    const std::wstring name = std::wstring(chars - folder.path().size() - 1 - 4, L'n') + L".lnk";
    const std::wstring path = folder.path() + L"\\" + name;
    ASSERT_EQ(path.size(), chars);
    EXPECT_EQ(CreateShortcut(install.bin() + L"\\lanqi.exe", folder.path(), name, install.bin(), L"", 0), saved);
    // The prefix lifts the usual path limit for the check itself. Without it, a file of 260
    // characters would look absent even if it had been written, and the refusal would prove
    // nothing.
    EXPECT_EQ(PathExists(L"\\\\?\\" + path), saved);
  }
}

TEST_F(ShellTest, DesktopShortcutReplacesOldNames) {
  struct Case {
    const wchar_t* oldNames;
    std::vector<std::wstring> removed;
    std::vector<std::wstring> kept;
  };
  // Old names are separated by |, and empty parts count for nothing: "|A||" is the single name A.
  // C is in neither list and shows that other shortcuts stay.
  const Case cases[] = {
      {L"A|B", {L"A", L"B"}, {L"C"}},
      {L"|A||", {L"A"}, {L"B", L"C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.oldNames)));
    InstallDir install(false);
    ShellLitter litter;
    g_oldProductNames.clear();
    SetProductNames(L"", c.oldNames);  // an empty NewName: the title
    const std::wstring user = GetDesktopDir();
    const std::wstring common = GetCommonDesktopDir();
    // The same four names go onto both desktops, since old shortcuts are looked for on both while
    // the new one is written only to the common desktop.
    for (const std::wstring& desktop : {user, common}) {
      for (const wchar_t* name : {L"澜启股票", L"A", L"B", L"C"}) litter.File(Lnk(desktop, name));
    }

    const LogTail log;
    CreateDesktopShortcut(install.path());

    std::vector<std::string> expectedLines;
    // Fixes the order of deletion: the current name first, then the old names as listed, each on
    // the user's desktop before the common one. For "A|B" that makes six lines, for "|A||" four.
    for (const std::wstring& name : std::vector<std::wstring>{L"澜启股票"}) {
      for (const std::wstring& desktop : {user, common}) expectedLines.push_back(PathLine(L"删除文件【", Lnk(desktop, name), L"】成功"));
    }
    for (const std::wstring& name : c.removed) {
      for (const std::wstring& desktop : {user, common}) {
        EXPECT_FALSE(PathExists(Lnk(desktop, name)));
        expectedLines.push_back(PathLine(L"删除文件【", Lnk(desktop, name), L"】成功"));
      }
    }
    for (const std::wstring& name : c.kept) {
      for (const std::wstring& desktop : {user, common}) EXPECT_TRUE(PathExists(Lnk(desktop, name)));
    }
    EXPECT_EQ(log.Lines(), expectedLines);
    // The user's copy is deleted and not made again, so the shortcut does not show twice on the
    // desktop.
    EXPECT_FALSE(PathExists(Lnk(user, L"澜启股票")));
    ExpectClientShortcut(Lnk(common, L"澜启股票"), install, false);
  }
}

TEST_F(ShellTest, StartMenuGroupIsRebuilt) {
  InstallDir install(true);
  ShellLitter litter;
  SetProductNames(L"", L"A|B");
  const std::wstring user = GetStartMenuDir();
  const std::wstring common = GetCommonStartMenuDir();
  for (const std::wstring& menu : {user, common}) {
    // A and B are old names, the third is the current one, and C belongs to someone else. Each
    // folder gets a nested file, so deleting a group means deleting a tree.
    for (const wchar_t* group : {L"A", L"B", L"澜启股票", L"C"}) {
      litter.Folder(menu + L"\\" + group);
      litter.File(menu + L"\\" + group + L"\\old\\stale.lnk");
    }
  }
  const std::wstring group = common + L"\\澜启股票";

  for (int install_count = 0; install_count < 2; ++install_count) {  // the second time over the first
    const LogTail log;
    CreateStartMenuShortcuts(install.path());
    // Groups are deleted and rebuilt without a log line, unlike the desktop shortcuts, where each
    // deletion is logged.
    EXPECT_EQ(log.Text(), "");
    for (const std::wstring& menu : {user, common}) {
      EXPECT_FALSE(PathExists(menu + L"\\A"));
      EXPECT_FALSE(PathExists(menu + L"\\B"));
      EXPECT_TRUE(PathExists(menu + L"\\C\\old\\stale.lnk"));
    }
    EXPECT_FALSE(PathExists(user + L"\\澜启股票"));
    EXPECT_FALSE(PathExists(group + L"\\old"));
    ExpectClientShortcut(Lnk(group, L"澜启股票"), install, true);
    const auto uninstall = ReadShortcut(Lnk(group, L"卸载"));
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->target, install.path() + L"\\uninstall.exe");
    EXPECT_EQ(uninstall->workingDirectory, install.path());
    EXPECT_EQ(uninstall->icon, install.bin() + L"\\logo.ico");
    EXPECT_EQ(uninstall->showCommand, SW_SHOWNORMAL);
    // Puts a leftover into the group just built, so the second round shows that an existing group
    // is emptied and not merely written over.
    litter.File(group + L"\\old\\stale.lnk");
  }
}

// OldName may name any folder of the start menu: only a group of shortcuts
// right in it is deleted; the shell's own folders and a folder holding
// anything else are logged and kept.
TEST_F(ShellTest, OldGroupsThatAreNotGroupsOfShortcutsAreKept) {
  InstallDir install(true);
  ShellLitter litter;
  const std::wstring user = GetStartMenuDir();
  const std::wstring programs = GetProgramsDir(0);
  // The old name "Programs" below is meant to hit the shell's own folder. If that folder had
  // another name or place here, the test would pass without trying the dangerous case.
  ASSERT_EQ(programs, user + L"\\Programs");
  const std::wstring mine = litter.Track(programs + L"\\LanQiTestKeep");  // something of the user's in Programs
  litter.File(mine + L"\\notes.txt");
  const std::wstring withFile = litter.Track(user + L"\\旧组");
  litter.File(withFile + L"\\澜启股票.lnk");
  litter.File(withFile + L"\\readme.txt");
  // The file that is no shortcut lies one level down, so looking only at the top of the folder
  // would wrongly take this for a group of shortcuts.
  const std::wstring deepFile = litter.Track(user + L"\\旧组二");
  litter.File(deepFile + L"\\sub\\lanqi.exe");
  // The opposite case, a group that must go: shortcuts of both kinds, an extension in capitals, an
  // empty folder and a shortcut in a subfolder are all still part of a group.
  const std::wstring shortcutsOnly = litter.Track(user + L"\\旧组三");
  litter.File(shortcutsOnly + L"\\a.lnk");
  litter.File(shortcutsOnly + L"\\site.URL");
  litter.Folder(shortcutsOnly + L"\\empty");
  litter.File(shortcutsOnly + L"\\sub\\b.lnk");
  litter.Track(GetCommonStartMenuDir() + L"\\澜启股票");
  SetProductNames(L"", L"Programs|旧组|旧组二|旧组三");

  const LogTail log;
  CreateStartMenuShortcuts(install.path());

  EXPECT_TRUE(PathExists(mine + L"\\notes.txt"));
  EXPECT_TRUE(PathExists(withFile + L"\\澜启股票.lnk"));
  EXPECT_TRUE(PathExists(withFile + L"\\readme.txt"));
  EXPECT_TRUE(PathExists(deepFile + L"\\sub\\lanqi.exe"));
  EXPECT_FALSE(PathExists(shortcutsOnly));
  const auto kept = [](const std::wstring& folder) {
    return PathLine(L"[DeleteStartMenuGroup] kept, not a group of shortcuts: ", folder, L"");
  };
  // Lines come in the order of the old names, the user's menu before the common one. A folder that
  // does not exist is passed over silently. So the common Programs folder is expected only if it
  // is there, and the other names, made only in the user's menu, give one line or none.
  std::vector<std::string> expected = {kept(programs)};
  const std::wstring commonPrograms = GetCommonStartMenuDir() + L"\\Programs";
  if (::PathIsDirectoryW(commonPrograms.c_str())) expected.push_back(kept(commonPrograms));
  expected.push_back(kept(withFile));
  expected.push_back(kept(deepFile));
  EXPECT_EQ(log.Lines(), expected);
  ExpectClientShortcut(Lnk(GetCommonStartMenuDir() + L"\\澜启股票", L"澜启股票"), install, true);
}

TEST_F(ShellTest, StartMenuGroupFallsBackToQuickLaunch) {
  InstallDir install(true);
  ShellLitter litter;
  ScopedRegistryValue commonStartMenu(HKEY_LOCAL_MACHINE, kShellFolders, L"Common Start Menu");
  // With the value gone, the common start menu falls back to Quick Launch, and the whole group,
  // uninstall shortcut included, must follow it there.
  commonStartMenu.Delete();
  const std::wstring group = litter.Track(GetQuickLaunchDir() + L"\\澜启股票");
  CreateStartMenuShortcuts(install.path());
  ExpectClientShortcut(Lnk(group, L"澜启股票"), install, true);
  EXPECT_TRUE(PathExists(Lnk(group, L"卸载")));
}

TEST_F(ShellTest, StartMenuGroupThatCannotBeCreated) {
  InstallDir install(true);
  ShellLitter litter;
  // A file stands where the group folder would go.
  const std::wstring group = litter.File(GetCommonStartMenuDir() + L"\\澜启股票");
  const LogTail log;
  CreateStartMenuShortcuts(install.path());
  const std::vector<std::string> lines = log.Lines();
  // The count is asserted first because the loop below would pass on an empty log. The single call
  // logs the same failure three times.
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "MakeSureDirectoryPathExists return FALSE CODE:";
  const std::string suffix = " : " + WideToThreadAcp(group);
  for (const std::string& line : lines) {
    EXPECT_EQ(line, prefix + std::to_string(ERROR_ALREADY_EXISTS) + suffix);
  }
  EXPECT_FALSE(::PathIsDirectoryW(group.c_str()));
}

// Names from update.cfg become shortcut files and start-menu groups that are
// deleted as trees: a name that could point anywhere else is logged and left
// out (the rule itself: ClientNamesTest on the host).
TEST_F(ShellTest, UnusableNamesFromUpdateCfgAreRefused) {
  const auto refused = [](const wchar_t* key, const std::wstring& shown) {
    return Gbk(L"[SetProductNames] " + std::wstring(key) + L" refused, not a file name: \"" + shown + L"\"");
  };
  struct Case {
    const wchar_t* newName;
    const wchar_t* oldNames;
    const wchar_t* expectedName;
    std::vector<std::wstring> expectedOld;
    std::vector<std::string> lines;
  };
  // A refused new name falls back to the title, and a refused old name is dropped while its
  // neighbours stay. In the first row the five parts leave A and B, with the line for NewName
  // before those for OldName. Empty parts and an empty new name are normal and log nothing, but a
  // name of blanks is refused. "Programs" passes here as a valid file name; it is the check on the
  // folder's content that protects it later.
  const Case cases[] = {
      {L"..", L"..\\..\\x|A|a/b|C:x|B", L"澜启股票", {L"A", L"B"},
       {refused(L"NewName", L".."), refused(L"OldName", L"..\\..\\x"), refused(L"OldName", L"a/b"),
        refused(L"OldName", L"C:x")}},
      {L"澜启股票专业版", L"|..|.|", L"澜启股票专业版", {}, {refused(L"OldName", L".."), refused(L"OldName", L".")}},
      {L"  ", L"旧名", L"澜启股票", {L"旧名"}, {refused(L"NewName", L"  ")}},
      {L"a\r\nb", L"", L"澜启股票", {}, {refused(L"NewName", L"a??b")}},
      {L"", L"", L"澜启股票", {}, {}},
      // Device names and short aliases could name a folder that is not ours.
      {L"CON", L"PROGRA~1|nul.txt|COM1|Programs|旧名~1", L"澜启股票", {L"Programs"},
       {refused(L"NewName", L"CON"), refused(L"OldName", L"PROGRA~1"), refused(L"OldName", L"nul.txt"),
        refused(L"OldName", L"COM1"), refused(L"OldName", L"旧名~1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.newName)));
    // Each row must show the names from its own call only.
    g_oldProductNames.clear();
    const LogTail log;
    SetProductNames(c.newName, c.oldNames);
    EXPECT_EQ(g_productName, c.expectedName);
    EXPECT_EQ(g_oldProductNames, c.expectedOld);
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

TEST_F(ShellTest, LegacyShortcutsUnderTheTitleAreRemoved) {
  ShellLitter litter;
  const std::wstring title = kProductTitle;
  const std::wstring quickLaunch = GetQuickLaunchDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  for (const std::wstring& folder : {quickLaunch, commonDesktop, GetDesktopDir(), GetCommonDesktopDirectory()}) {
    litter.File(Lnk(folder, title));
  }
  const std::wstring kept = litter.Track(GetProgramsDir(0) + L"\\" + title);  // holds a dot file, so it stays
  // GetProgramsDir(1) is the user's start menu itself, so the group is planted both directly in
  // the menu and in its Programs folder, for the user as well as for the common menus.
  for (const std::wstring& menu : {GetProgramsDir(0), GetProgramsDir(1), GetProgramsDir(2), GetCommonStartMenuDir()}) {
    litter.File(Lnk(menu + L"\\" + title, title));
    litter.File(menu + L"\\" + title + L"\\sub\\卸载.lnk");
  }
  litter.File(kept + L"\\.keep");

  const LogTail log;
  DesktopShell shell;
  RemoveLegacyShortcuts(shell);

  // Only the shortcuts in Quick Launch and on the common desktop go through an unpin, two lines
  // each. The remaining shortcuts and groups disappear without a log line.
  std::vector<std::string> expected = UnpinNotRun(Lnk(quickLaunch, title));
  for (const std::string& line : UnpinNotRun(Lnk(commonDesktop, title))) expected.push_back(line);
  EXPECT_EQ(log.Lines(), expected);
  for (const std::wstring& folder : {quickLaunch, commonDesktop, GetDesktopDir(), GetCommonDesktopDirectory()}) {
    EXPECT_FALSE(PathExists(Lnk(folder, title))) << testing::PrintToString(folder);
  }
  for (const std::wstring& menu : {GetProgramsDir(1), GetProgramsDir(2), GetCommonStartMenuDir()}) {
    EXPECT_FALSE(PathExists(menu + L"\\" + title)) << testing::PrintToString(menu);
  }
  EXPECT_TRUE(PathExists(kept + L"\\.keep"));
  // The folder with the dot file stays, yet the shortcut in it is deleted: emptying a group does
  // not depend on being able to remove it.
  EXPECT_FALSE(PathExists(Lnk(kept, title)));
}

// The verbs run only in the signed-in user's desktop shell, never in this
// (elevated) process, whose "taskbarpin" would run the user's own class
// registration: where there is none (this test's prefix under Wine, which
// runs no desktop), nothing runs and the log says so.
TEST_F(ShellTest, PinAndUnpinLogTheirRouteAndOutcome) {
  WinTempDir folder;
  const std::wstring shortcut = folder.Child(L"澜启股票.lnk");
  const std::wstring missing = folder.Child(L"missing.lnk");
  struct Case {
    const char* name;
    std::wstring path;
    // A plain function pointer, so that pin and unpin fit one table. The lambdas capture nothing
    // and therefore convert to it; they fix the last argument of UnpinFromTaskbar, which says
    // whether the file is deleted afterwards.
    bool (*call)(DesktopShell&, const std::wstring&);
    std::vector<std::string> lines;
    bool fileRemains;
  };
  // A missing shortcut is noticed before a desktop shell is looked for, so its rows have other
  // lines. In the row "unpin, delete" the file goes although the verb failed: the deletion does
  // not wait for a successful unpin.
  const Case cases[] = {
      {"pin missing", missing, PinToTaskbar, {PathLine(L"快捷方式【", missing, L"】不存在，pin失败！")}, false},
      {"pin", shortcut, PinToTaskbar, VerbNotRun(L"PinToTaskbar", shortcut, L"】pin失败！"), true},
      {"unpin, keep", shortcut, [](DesktopShell& s, const std::wstring& p) { return UnpinFromTaskbar(s, p, false); }, UnpinNotRun(shortcut),
       true},
      {"unpin, delete", shortcut, [](DesktopShell& s, const std::wstring& p) { return UnpinFromTaskbar(s, p, true); },
       UnpinNotRun(shortcut), false},
      {"unpin missing", missing, [](DesktopShell& s, const std::wstring& p) { return UnpinFromTaskbar(s, p, true); },
       {PathLine(L"[UnpinFromTaskbar] not run, no such shortcut: ", missing, L""),
        PathLine(L"快捷方式【", missing, L"】unpin失败！")},
       false},
  };
  if (!testing_support::RunningUnderWine()) GTEST_SKIP() << "the lines of a system without a desktop shell";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row because one of them deletes it. The target does not exist, which does
    // not keep a shortcut from being saved.
    ASSERT_TRUE(CreateShortcut(folder.Child(L"target.exe"), folder.path(), L"澜启股票.lnk", folder.path(), L"", 0));
    const LogTail log;
    DesktopShell shell;
    EXPECT_FALSE(c.call(shell, c.path));
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_EQ(PathExists(c.path), c.fileRemains);
  }
}

// The version gate runs in a probe process to which Wine reports the version
// under test. Names are ASCII so the probe's log is the same in any code page.
TEST_F(ShellTest, PinClientToTaskbarOnlyOnVistaTo81) {
  struct Case {
    const wchar_t* wineVersion;
    bool pins;
  };
  const Case cases[] = {
      {L"winxp64", false}, {L"vista", true}, {L"win7", true}, {L"win8", true}, {L"win81", true}, {L"win10", false},
  };
  const std::wstring probe = testing_support::FixturePath(L"lanqi_pin_probe.exe");
  // The process id keeps the probe's log apart from that of another test run going on at the same
  // time.
  const std::wstring logName = L"pinprobe" + std::to_wstring(::GetCurrentProcessId());
  const std::wstring logFile = testing_support::LogFileOf(logName);
  ShellLitter litter;
  litter.Track(logFile);
  const std::wstring quickLaunch = GetQuickLaunchDir();
  const std::wstring commonDesktop = GetCommonDesktopDir();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.wineVersion)));
    // Planted again for each version, since a row that pins removes the Quick Launch copies.
    for (const std::wstring& folder : {quickLaunch, commonDesktop}) {
      for (const wchar_t* name : {L"LanQiPro", L"OldA"}) litter.File(Lnk(folder, name));
    }
    // Must be in place before the probe starts, because the probe looks at the version while it
    // runs. It is tied to the probe's file name, so this test process keeps its own version.
    const testing_support::ScopedWineVersion version(L"lanqi_pin_probe.exe", c.wineVersion);
    const LogTail log(logFile);
    // The probe gets its log name, the new name and the old names, and its exit code tells whether
    // the version gate let it through.
    EXPECT_EQ(testing_support::RunProgram(probe, logName + L" LanQiPro |OldA"), c.pins ? 1 : 0);

    std::vector<std::string> expected;
    if (c.pins) {
      // Old names are unpinned before the current one, each in Quick Launch first. That gives four
      // unpins of two lines, and the pin adds two more: ten lines in all. On a version outside the
      // range, the log stays empty.
      for (const wchar_t* name : {L"OldA", L"LanQiPro"}) {
        for (const std::wstring& folder : {quickLaunch, commonDesktop}) {
          for (const std::string& line : UnpinNotRun(Lnk(folder, name))) expected.push_back(line);
        }
      }
      for (const std::string& line : VerbNotRun(L"PinToTaskbar", Lnk(commonDesktop, L"LanQiPro"), L"】pin失败！")) {
        expected.push_back(line);
      }
    }
    EXPECT_EQ(log.Lines(), expected);
    for (const wchar_t* name : {L"LanQiPro", L"OldA"}) {
      EXPECT_EQ(PathExists(Lnk(quickLaunch, name)), !c.pins);  // Quick Launch copies go with the unpin
      // The common desktop's copy must survive its own unpin, as it is the file the pin then works
      // on.
      EXPECT_TRUE(PathExists(Lnk(commonDesktop, name)));
    }
  }
}

}  // namespace
