#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/client_names.h"
#include "sys/directory_chain.h"
#include "sys/module_name.h"
#include "sys/protected_folder_rule.h"
#include "sys/script_command.h"
#include "sys/taskbar_version.h"
#include "sys/tree_entry.h"

namespace {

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
  EXPECT_EQ(sys::PrintableName(L"a\r\nb\x85" L"c<>"), L"a??b?c<>");
  EXPECT_EQ(sys::PrintableName(L"澜启"), L"澜启");
}

TEST(DirectoryChainTest, FoldersUpToTheLastBackslash) {
  struct Case {
    const wchar_t* path;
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
       L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /c \"\"C:\\Program Files (x86)\\lanqi\\script.bat\"\""},
      {L"D:\\a & b ^(x)!\\script.bat",
       L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /c \"\"D:\\a & b ^(x)!\\script.bat\"\""},
      {L"D:\\50%off%\\script.bat", L""},  // expanded by the interpreter even inside quotes
      {L"D:\\a\"b\\script.bat", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::PostInstallScriptCommandLine(cmd, c.script), c.commandLine) << testing::PrintToString(std::wstring(c.script));
  }
  EXPECT_EQ(sys::PostInstallScriptCommandLine(L"", L"C:\\x\\script.bat"), L"");
}

}  // namespace
