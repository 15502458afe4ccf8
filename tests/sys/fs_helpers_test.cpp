#include "sys/fs_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/handles.h"
#include "tests/support/fixture_client.h"
#include "tests/support/junction.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::FixturePath;
using testing_support::MakeJunction;
using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

// Builds a small tree: group\a.lnk, group\sub\b.lnk, group\sub\c.lnk, plus extras.
void MakeTree(const WinTempDir& temp, const std::wstring& root) {
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(root).c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(root + L"\\sub").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(temp.Child(root + L"\\a.lnk"), "a"));
  ASSERT_TRUE(WriteWholeFile(temp.Child(root + L"\\sub\\b.lnk"), "b"));
  ASSERT_TRUE(WriteWholeFile(temp.Child(root + L"\\sub\\c.lnk"), "c"));
}

TEST(DeleteDirectoryTreeTest, RemovesEverythingWithOrWithoutTrailingBackslash) {
  for (const wchar_t* suffix : {L"", L"\\"}) {
    WinTempDir temp;
    MakeTree(temp, L"group");
    EXPECT_TRUE(DeleteDirectoryTree(temp.Child(L"group") + suffix));
    EXPECT_FALSE(PathExists(temp.Child(L"group")));
  }
}

TEST(DeleteDirectoryTreeTest, MissingFolderReturnsFalse) {
  WinTempDir temp;
  EXPECT_FALSE(DeleteDirectoryTree(temp.Child(L"absent")));
  EXPECT_TRUE(PathExists(temp.path()));
}

TEST(FolderRemovalTest, DotEntriesAndReadOnlyFiles) {
  struct Case {
    const char* name;
    bool useRemoveFolderTree;
    const wchar_t* extraFile;
    DWORD extraAttributes;
    bool folderSurvives;
  };
  const Case cases[] = {
      // DeleteDirectoryTree deletes dot files too; RemoveFolderTree keeps them.
      {"delete .keep", false, L".keep", FILE_ATTRIBUTE_NORMAL, false},
      {"remove .keep", true, L".keep", FILE_ATTRIBUTE_NORMAL, true},
      {"delete read-only", false, L"ro.txt", FILE_ATTRIBUTE_READONLY, true},
      {"remove read-only", true, L"ro.txt", FILE_ATTRIBUTE_READONLY, true},
      {"remove plain", true, nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinTempDir temp;
    MakeTree(temp, L"group");
    const std::wstring extra = c.extraFile ? temp.Child(std::wstring(L"group\\") + c.extraFile) : L"";
    if (c.extraFile) {
      ASSERT_TRUE(WriteWholeFile(extra, "x"));
      ::SetFileAttributesW(extra.c_str(), c.extraAttributes);
    }
    if (c.useRemoveFolderTree) {
      RemoveFolderTree(temp.Child(L"group"));
    } else {
      EXPECT_TRUE(DeleteDirectoryTree(temp.Child(L"group")));
    }
    EXPECT_EQ(PathExists(temp.Child(L"group")), c.folderSurvives);
    EXPECT_FALSE(PathExists(temp.Child(L"group\\a.lnk")));
    EXPECT_FALSE(PathExists(temp.Child(L"group\\sub")));
    if (c.folderSurvives) {
      EXPECT_TRUE(PathExists(extra));
    }
  }
}

// A junction planted in a start-menu group must not lead the deletion to its
// target; the rule itself is tested on the host (TreeEntryTest), this runs it
// for real where the system can make a junction.
TEST(FolderRemovalTest, JunctionsAreRemovedNotEntered) {
  struct Case {
    const char* name;
    bool useRemoveFolderTree;
    bool groupIsTheJunction;
  };
  const Case cases[] = {
      {"delete, junction inside", false, false},
      {"remove, junction inside", true, false},
      {"delete, group is a junction", false, true},
      {"remove, group is a junction", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinTempDir temp;
    ASSERT_TRUE(::CreateDirectoryW(temp.Child(L"elsewhere").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(temp.Child(L"elsewhere\\precious.txt"), "keep"));
    std::wstring group = temp.Child(L"group");
    if (c.groupIsTheJunction) {
      if (!MakeJunction(group, temp.Child(L"elsewhere"))) GTEST_SKIP() << "this system cannot make junctions";
    } else {
      MakeTree(temp, L"group");
      if (!MakeJunction(temp.Child(L"group\\link"), temp.Child(L"elsewhere"))) {
        GTEST_SKIP() << "this system cannot make junctions";
      }
    }
    if (c.useRemoveFolderTree) {
      RemoveFolderTree(group);
    } else {
      EXPECT_TRUE(DeleteDirectoryTree(group));
    }
    EXPECT_FALSE(PathExists(group));
    EXPECT_TRUE(PathExists(temp.Child(L"elsewhere\\precious.txt")));
  }
}

// RemoveFolderTree builds its paths in a buffer of 260 characters: 259 fit,
// longer paths are left alone rather than cut short.
TEST(FolderRemovalTest, RemoveFolderTreePathLimit) {
  WinTempDir temp;
  const std::wstring group = temp.Child(L"group");
  ASSERT_TRUE(::CreateDirectoryW(group.c_str(), nullptr));
  // Entries whose full paths are 259 and 260 characters long.
  const std::size_t room = 259 - group.size() - 1;
  ASSERT_GT(room, 10u);
  const std::wstring fits = group + L"\\" + std::wstring(room, L'a');
  const std::wstring tooLong = group + L"\\" + std::wstring(room + 1, L'b');
  ASSERT_EQ(fits.size(), 259u);
  ASSERT_EQ(tooLong.size(), 260u);
  for (const std::wstring& file : {fits, tooLong}) {
    ASSERT_TRUE(WriteWholeFile(L"\\\\?\\" + file, "x"));
  }
  RemoveFolderTree(group);
  EXPECT_FALSE(PathExists(L"\\\\?\\" + fits));
  EXPECT_TRUE(PathExists(L"\\\\?\\" + tooLong));
  EXPECT_TRUE(PathExists(group));

  // The folder itself: listing it needs "\*.*" to fit as well.
  struct Case {
    std::size_t patternChars;
    bool removed;
  };
  for (const Case c : {Case{259, true}, Case{260, false}}) {
    SCOPED_TRACE(c.patternChars);
    const std::wstring prefix = temp.Child(L"");
    const std::wstring folder = prefix + std::wstring(c.patternChars - 4 - prefix.size(), L'c');
    ASSERT_EQ((folder + L"\\*.*").size(), c.patternChars);
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(L"\\\\?\\" + folder + L"\\f", "x"));
    RemoveFolderTree(folder);
    EXPECT_EQ(PathExists(L"\\\\?\\" + folder), !c.removed);
  }
}

// The probe is copied under a name and folder of the test's choosing, so the
// expectation does not come from the routine's own calls.
TEST(GetModuleDirTest, IsTheFolderTheProgramWasStartedFrom) {
  WinTempDir temp;
  for (const wchar_t* folderName : {L"Downloads", L"下载 目录 (2)"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(folderName)));
    const std::wstring folder = temp.Child(folderName);
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring exe = folder + L"\\setup.exe";
    ASSERT_TRUE(::CopyFileW(FixturePath(L"lanqi_module_dir_probe.exe").c_str(), exe.c_str(), FALSE));
    const std::wstring answer = temp.Child(L"answer.txt");
    ASSERT_EQ(testing_support::RunProgram(exe, L"\"" + answer + L"\""), 0);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(answer, bytes));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)), folder);
  }
}

// version.ini takes the version it is given (the received update.cfg's);
// an update.cfg lying in the folder plays no part.
TEST(UpdateVersionTest, WriteCurrentVersionWritesTheGivenVersion) {
  struct Case {
    const char* cfg;  // nullptr: no update.cfg in the folder
    const wchar_t* given;
    const char* expectedLine;
  };
  const Case cases[] = {
      {"[Version]\r\nVersion=310\r\n", L"400", "CurrentVersion=400"},
      {"[Version]\r\nVersion=310\r\n", L"last", "CurrentVersion=last"},
      {nullptr, L"7", "CurrentVersion=7"},
  };
  for (const auto& c : cases) {
    WinTempDir temp;
    if (c.cfg) {
      ASSERT_TRUE(WriteWholeFile(temp.Child(L"update.cfg"), c.cfg));
    }
    WriteCurrentVersion(temp.path(), c.given);
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(temp.Child(L"version.ini"), ini));
    EXPECT_NE(ini.find("[VersionInfo]"), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.expectedLine), std::string::npos) << ini;
  }
}

}  // namespace
