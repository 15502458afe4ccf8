#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/client_names.h"
#include "sys/directory_chain.h"
#include "sys/folder_owner.h"
#include "sys/module_name.h"
#include "sys/protected_folder_rule.h"
#include "sys/script_command.h"
#include "sys/script_environment.h"
#include "sys/taskbar_version.h"
#include "sys/tree_entry.h"
#include "sys/volume_access.h"

namespace {

// The title runs from the last backslash to the first dot after it, so "setup.v2.exe" gives
// "setup". Without a backslash, or without a dot behind it, the result is empty.
TEST(ModuleNameTest, FileTitle) {
  struct Case {
    const wchar_t* path;
    const wchar_t* title;
  };
  const Case cases[] = {
      {L"C:\\Users\\a\\Downloads\\setup_1234.exe", L"setup_1234"},
      {L"C:\\d\\setup.v2.exe", L"setup"},
      {L"C:\\d.e\\setup", L""},  // the dot belongs to a folder
      {L"setup.exe", L""},
      {L"C:\\d\\.exe", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::FileTitleFromPath(c.path), c.title);
}

// Leading white space and one sign are taken, then digits up to the first other character: "
// \t42x" gives 42. In "- 1" the space follows the sign, so there are no digits and the result is
// 0. Values out of range stop at INT_MAX or INT_MIN instead of wrapping.
TEST(ModuleNameTest, IntegerLikeWtoi) {
  struct Case {
    const wchar_t* text;
    int value;
  };
  const Case cases[] = {
      {L"1024", 1024},     {L"  \t42x", 42},        {L"+7", 7},
      {L"-15", -15},       {L"", 0},                {L"x1", 0},
      {L"- 1", 0},         {L"2147483647", INT_MAX}, {L"99999999999999999999", INT_MAX},
      {L"-2147483648", INT_MIN}, {L"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::ParseIntLikeWtoi(c.text), c.value);
}

// Empty pieces are dropped: "|A||" splits into "", "A", "" and "", and only "A" stays.
TEST(ClientNamesTest, SplitAtBars) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> names;
  };
  const Case cases[] = {
      {L"", {}},
      {L"A|B", {L"A", L"B"}},
      {L"|A||", {L"A"}},
      {L"|", {}},
      {L"旧名", {L"旧名"}},
      {L" | ", {L" ", L" "}},  // kept here; the name rule refuses them
  };
  for (const auto& c : cases) EXPECT_EQ(sys::SplitClientNames(c.text), c.names) << testing::PrintToString(c.text);
}

// Names from the server become shortcut files and start-menu folders that
// are deleted as trees: nothing that could name another place may pass.
TEST(ClientNamesTest, OnlyPlainFileNamesAreUsable) {
  struct Case {
    // A wstring and not a pointer: the case with an embedded null would otherwise end at "a" and
    // be tested as a usable name.
    std::wstring name;
    bool usable;
  };
  const Case cases[] = {
      {L"澜启股票", true},
      {L"澜启股票专业版 2024", true},
      {L"LanQi (beta) v1.2", true},
      {L" A ", true},
      {L".hidden", true},
      {L"a..b", true},
      {L"", false},
      {L"   ", false},
      {L"\t", false},
      {L".", false},
      {L"..", false},
      {L" .. ", false},
      {L"...", false},  // Windows drops trailing dots: the parent folder again
      {L". .", false},
      {L"..\\..\\x", false},
      {L"..\\x", false},
      {L"a/b", false},
      {L"/", false},
      {L"C:x", false},
      {L"C:", false},
      {L"a*b", false},
      {L"a?b", false},
      {L"a\"b", false},
      {L"a<b", false},
      {L"a>b", false},
      {L"a|b", false},
      {L"a\rb", false},
      {L"a\nb", false},
      {L"a\x1f", false},
      {L"a\x7f", false},
      {L"a\x85", false},  // C1 control (next line)
      {std::wstring(L"a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::IsUsableClientName(c.name), c.usable) << testing::PrintToString(c.name);
  }
}

TEST(ClientNamesTest, PrintableNameHidesControlCharacters) {
  // One question mark per control character, so "\r\n" becomes two. The literal is split after
  // \x85 because "c" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(sys::PrintableName(L"a\r\nb\x85" L"c<>"), L"a??b?c<>");
  EXPECT_EQ(sys::PrintableName(L"澜启"), L"澜启");
}

TEST(DirectoryChainTest, FoldersUpToTheLastBackslash) {
  struct Case {
    const wchar_t* path;
    // Outermost folder first, so a caller can create or check each parent before its child.
    std::vector<std::wstring> chain;
  };
  const Case cases[] = {
      {L"C:\\a\\b\\file.txt", {L"C:\\a", L"C:\\a\\b"}},
      {L"C:\\a\\b\\", {L"C:\\a", L"C:\\a\\b"}},
      {L"C:\\a\\b", {L"C:\\a"}},  // the last name counts as a file
      {L"C:\\file.txt", {}},
      {L"C:\\", {}},
      {L"C:file", {}},
      {L"file.txt", {}},
      {L"", {}},
      {L"a\\b\\f", {L"a", L"a\\b"}},
      {L"\\a\\f", {L"\\a"}},
      {L"C:\\a\\\\b\\f", {L"C:\\a", L"C:\\a\\\\b"}},  // empty component skipped
      {L"C:\\a/b\\f", {L"C:\\a", L"C:\\a/b"}},
      {L"C:\\a\\b/f", {L"C:\\a"}},  // after the last backslash: the file's name
      {L"a/b/f", {}},
      {L"\\\\server\\share\\d\\f", {L"\\\\server\\share\\d"}},
      {L"\\\\server\\share\\f", {}},
      {L"\\\\?\\C:\\d\\e\\f", {L"\\\\?\\C:\\d", L"\\\\?\\C:\\d\\e"}},
      {L"\\\\?\\UNC\\server\\share\\d\\f", {L"\\\\?\\UNC\\server\\share\\d"}},
      {L"C:\\한글\\폴더\\f", {L"C:\\한글", L"C:\\한글\\폴더"}},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::DirectoryChain(c.path), c.chain) << testing::PrintToString(std::wstring(c.path));
}

// Links are removed as links and never entered; only real folders recurse.
TEST(TreeEntryTest, ActionPerEntry) {
  using sys::TreeEntryAction;
  constexpr std::uint32_t kFolder = sys::kAttributeDirectory;
  constexpr std::uint32_t kLink = sys::kAttributeReparsePoint;
  // Must not change the action: the read-only rows expect the same as those without the flag.
  constexpr std::uint32_t kReadOnly = 0x1;
  struct Case {
    const wchar_t* name;
    std::uint32_t attributes;
    TreeEntryAction whenDeleting;  // DeleteDirectoryTree
    TreeEntryAction whenRemoving;  // RemoveFolderTree: dot names stay
  };
  const Case cases[] = {
      {L".", kFolder, TreeEntryAction::kLeave, TreeEntryAction::kLeave},
      {L"..", kFolder, TreeEntryAction::kLeave, TreeEntryAction::kLeave},
      {L"sub", kFolder, TreeEntryAction::kRemoveTree, TreeEntryAction::kRemoveTree},
      {L"a.lnk", 0x20, TreeEntryAction::kDeleteFile, TreeEntryAction::kDeleteFile},
      {L"ro.txt", kReadOnly, TreeEntryAction::kDeleteFile, TreeEntryAction::kDeleteFile},
      {L"junction", kFolder | kLink, TreeEntryAction::kRemoveFolderLink, TreeEntryAction::kRemoveFolderLink},
      {L"junction", kFolder | kLink | kReadOnly, TreeEntryAction::kRemoveFolderLink,
       TreeEntryAction::kRemoveFolderLink},
      {L"file link", kLink, TreeEntryAction::kDeleteFile, TreeEntryAction::kDeleteFile},
      {L".keep", 0x20, TreeEntryAction::kDeleteFile, TreeEntryAction::kLeave},
      {L".config", kFolder, TreeEntryAction::kRemoveTree, TreeEntryAction::kLeave},
      {L".link", kFolder | kLink, TreeEntryAction::kRemoveFolderLink, TreeEntryAction::kLeave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " " + std::to_string(c.attributes));
    EXPECT_EQ(sys::ActionForTreeEntry(c.name, c.attributes, false), c.whenDeleting);
    // The last argument spares names that start with a dot: ".keep" is deleted with false and left
    // with true, while "a.lnk" is deleted either way.
    EXPECT_EQ(sys::ActionForTreeEntry(c.name, c.attributes, true), c.whenRemoving);
  }
}

// The install directory's access list goes to what already lies below it,
// except to links (their targets are not ours) and to files with a second
// name (the list is the other name's too): those names are removed.
TEST(ProtectedFolderRuleTest, ActionPerEntry) {
  using sys::ProtectAction;
  constexpr std::uint32_t kFolder = sys::kAttributeDirectory;
  constexpr std::uint32_t kLink = sys::kAttributeReparsePoint;
  constexpr std::uint32_t kFile = 0x20;
  constexpr std::uint32_t kReadOnly = 0x1;
  struct Case {
    const char* what;
    std::uint32_t attributes;
    std::uint32_t links;
    ProtectAction action;
  };
  const Case cases[] = {
      {"a file of ours", kFile, 1, ProtectAction::kProtect},
      {"a read-only file of ours", kFile | kReadOnly, 1, ProtectAction::kProtect},
      {"a folder", kFolder, 1, ProtectAction::kProtectTree},
      {"a second name of a file elsewhere", kFile, 2, ProtectAction::kRemoveName},
      {"one of many names", kFile | kReadOnly, 1000, ProtectAction::kRemoveName},
      {"a junction", kFolder | kLink, 1, ProtectAction::kLeave},
      {"a file symbolic link", kFile | kLink, 1, ProtectAction::kLeave},
      {"a symbolic link with names elsewhere", kFile | kLink, 2, ProtectAction::kLeave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sys::ActionForProtectedEntry(c.attributes, c.links), c.action);
  }
}

TEST(TaskbarVersionTest, OnlyVistaTo81) {
  struct Case {
    unsigned long major;
    unsigned long minor;
    bool pinned;
  };
  const Case cases[] = {
      {0, 0, false},  {5, 1, false}, {5, 2, false}, {6, 0, true},  {6, 1, true},
      {6, 2, true},   {6, 3, true},  {6, 4, false}, {10, 0, false}, {4294967295UL, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::IsTaskbarPinVersion(c.major, c.minor), c.pinned) << c.major << "." << c.minor;
  }
}

TEST(ScriptCommandTest, InterpreterSkipsAutoRunAndTakesTheScriptByItsFullPath) {
  const std::wstring cmd = L"C:\\Windows\\system32\\cmd.exe";
  struct Case {
    const wchar_t* script;
    const wchar_t* commandLine;  // "" = not run
  };
  const Case cases[] = {
      {L"C:\\Program Files (x86)\\lanqi\\script.bat",
       L"\"C:\\Windows\\system32\\cmd.exe\" /d /e:on /v:off /c \"\"C:\\Program Files (x86)\\lanqi\\script.bat\"\""},
      {L"D:\\a & b ^(x)!\\script.bat",
       L"\"C:\\Windows\\system32\\cmd.exe\" /d /e:on /v:off /c \"\"D:\\a & b ^(x)!\\script.bat\"\""},
      {L"D:\\50%off%\\script.bat", L""},  // expanded by the interpreter even inside quotes
      {L"D:\\a\"b\\script.bat", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::PostInstallScriptCommandLine(cmd, c.script), c.commandLine) << testing::PrintToString(std::wstring(c.script));
  }
  EXPECT_EQ(sys::PostInstallScriptCommandLine(L"", L"C:\\x\\script.bat"), L"");
}

TEST(ScriptEnvironmentTest, ExpandsKnownNamesOnly) {
  const std::vector<sys::EnvironmentEntry> known = {{L"SystemRoot", L"C:\\Windows"}, {L"X", L"%Y%"}};
  struct Case {
    const wchar_t* text;
    const wchar_t* expanded;
  };
  const Case cases[] = {
      {L"%SystemRoot%\\system32", L"C:\\Windows\\system32"},
      {L"%SYSTEMROOT%;%systemroot%", L"C:\\Windows;C:\\Windows"},  // names without case
      {L"%USERPROFILE%\\bin;%SystemRoot%", L"%USERPROFILE%\\bin;C:\\Windows"},  // unknown stays
      {L"100%;%SystemRoot%", L"100%;C:\\Windows"},  // a lone "%" may open nothing
      {L"%SystemRoot", L"%SystemRoot"},
      {L"%X%", L"%Y%"},  // once: a value is not expanded again
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::ExpandEntries(c.text, known), c.expanded) << testing::PrintToString(std::wstring(c.text));
  }
}

// Entries in, the block's lines out (the final extra NUL checked once).
TEST(ScriptEnvironmentTest, BlockFromTheSystemAndTheMachineOnly) {
  using Entries = std::vector<sys::EnvironmentEntry>;
  const Entries system = {{L"SystemRoot", L"C:\\Windows"}, {L"ComSpec", L"C:\\Windows\\system32\\cmd.exe"},
                          {L"SystemDrive", L"C:"}};
  struct Case {
    const char* name;
    Entries system;
    Entries machine;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {"expanded against the system's values, sorted without case", system,
       {{L"Path", L"%SystemRoot%\\system32;%SystemRoot%", true}, {L"windir", L"%SystemRoot%", true},
        {L"PATHEXT", L".COM;.EXE;.BAT;.CMD"}, {L"TEMP", L"%SystemRoot%\\TEMP", true}},
       {L"ComSpec=C:\\Windows\\system32\\cmd.exe", L"Path=C:\\Windows\\system32;C:\\Windows",
        L"PATHEXT=.COM;.EXE;.BAT;.CMD", L"SystemDrive=C:", L"SystemRoot=C:\\Windows", L"TEMP=C:\\Windows\\TEMP",
        L"windir=C:\\Windows"}},
      {"the system's value of a name wins over the machine's", system,
       {{L"COMSPEC", L"D:\\planted\\cmd.exe"}, {L"systemroot", L"D:\\"}},
       {L"ComSpec=C:\\Windows\\system32\\cmd.exe", L"SystemDrive=C:", L"SystemRoot=C:\\Windows"}},
      {"an expandable value names only plain ones", {{L"SystemRoot", L"C:\\W"}},
       {{L"A", L"%B%x", true}, {L"B", L"%SystemRoot%", true}, {L"C", L"plain"}, {L"D", L"%C%", true}},
       {L"A=%B%x", L"B=C:\\W", L"C=plain", L"D=plain", L"SystemRoot=C:\\W"}},
      {"names and values the block cannot carry are left out", {{L"SystemRoot", L"C:\\Windows"}, {L"PUBLIC", L""}},
       {{L"", L"x"}, {L"A=B", L"x"}, {L"=C:", L"C:\\"}, {L"N", std::wstring(L"a\0b", 3)}, {L"Ok", L"1"}},
       {L"Ok=1", L"SystemRoot=C:\\Windows"}},
      {"nothing", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring block = sys::ScriptEnvironmentBlock(c.system, c.machine);
    ASSERT_FALSE(block.empty());
    ASSERT_EQ(block.back(), L'\0');
    std::vector<std::wstring> lines;
    for (std::size_t from = 0; from + 1 < block.size();) {
      const std::size_t end = block.find(L'\0', from);
      lines.push_back(block.substr(from, end - from));
      from = end + 1;
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(FolderOwnerTest, TrustedByWellKnownSids) {
  const wchar_t* const trustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
  struct Case {
    const wchar_t* owner;
    const wchar_t* systemFolderOwner;
    bool trusted;
    const wchar_t* ownAccount = L"";
  };
  const Case cases[] = {
      {L"S-1-5-32-544", trustedInstaller, true},   // Administrators
      {L"S-1-5-18", trustedInstaller, true},       // SYSTEM
      {trustedInstaller, L"", true},
      {L"S-1-5-32-545", trustedInstaller, false},  // Users
      {L"S-1-5-11", trustedInstaller, false},      // Authenticated Users
      {L"S-1-5-21-1-2-3-1001", trustedInstaller, false},
      {L"S-1-5-21-1-2-3-500", trustedInstaller, false},  // the Administrator account itself, not the group
      {L"S-1-5-32-5440", trustedInstaller, false},
      {L"S-1-5-21-0-0-0-1000", L"S-1-5-21-0-0-0-1000", true},  // Wine: the user owns the system's folder too
      {L"", L"", false},
      // Without UAC's split token an administrator's folders are its account's.
      {L"S-1-5-21-1-2-3-500", trustedInstaller, true, L"S-1-5-21-1-2-3-500"},
      {L"S-1-5-21-1-2-3-1001", trustedInstaller, false, L"S-1-5-21-1-2-3-500"},
      {L"", trustedInstaller, false, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::IsTrustedFolderOwner(c.owner, c.systemFolderOwner, c.ownAccount), c.trusted) << testing::PrintToString(std::wstring(c.owner));
  }
}

TEST(VolumeAccessTest, OnlyVolumesWithPersistentAccessLists) {
  struct Case {
    const char* volume;
    bool read;
    std::uint32_t flags;  // GetVolumeInformation's
    sys::VolumeAccessLists judged;
  };
  const Case cases[] = {
      {"NTFS", true, 0x03e706ff, sys::VolumeAccessLists::kKept},
      {"ReFS", true, 0x0339e6cf, sys::VolumeAccessLists::kKept},
      {"FAT32", true, 0x00020206, sys::VolumeAccessLists::kNone},
      {"exFAT", true, 0x00020206, sys::VolumeAccessLists::kNone},
      {"CDFS", true, 0x00080005, sys::VolumeAccessLists::kNone},
      {"unformatted or locked", false, 0, sys::VolumeAccessLists::kUnreadable},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::JudgeVolume(c.read, c.flags), c.judged) << c.volume;
}

}  // namespace
