#include "sys/fs_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/win_temp_dir.h"

namespace {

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

TEST(GetModuleDirTest, IsTheFolderOfThisExecutable) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full(path);
  EXPECT_EQ(GetModuleDir(), full.substr(0, full.rfind(L'\\')));
  EXPECT_NE(GetModuleDir().back(), L'\\');
}

TEST(UpdateVersionTest, ReadsTrimmedValuesWithDefaults) {
  struct Case {
    const char* cfg;  // nullptr: no update.cfg at all
    const wchar_t* verNo;
    const wchar_t* version;
  };
  const Case cases[] = {
      {"[Version]\r\nVerNo=  3.1.0.1024  \r\nVersion=\t310 \r\n", L"3.1.0.1024", L"310"},
      {"[Other]\r\nVerNo=1\r\n", L"", L"last"},
      {"[Version]\r\nVersion=\r\n", L"", L""},
      {nullptr, L"", L"last"},
  };
  for (const auto& c : cases) {
    WinTempDir temp;
    const std::wstring folder = temp.path() + L"\\";
    if (c.cfg) {
      ASSERT_TRUE(WriteWholeFile(folder + L"update.cfg", c.cfg));
    }
    EXPECT_EQ(ReadUpdateVerNo(folder), c.verNo);
    EXPECT_EQ(ReadUpdateVersion(folder), c.version);
    EXPECT_EQ(ReadUpdateVersion(temp.path()), c.version);  // with or without the backslash
  }
}

TEST(UpdateVersionTest, WriteCurrentVersionFallsBackToUpdateCfg) {
  struct Case {
    const char* cfg;
    const wchar_t* given;
    const char* expectedLine;
  };
  const Case cases[] = {
      {"[Version]\r\nVersion=310\r\n", L"", "CurrentVersion=310"},
      {"[Version]\r\nVersion=310\r\n", L"400", "CurrentVersion=400"},
      {"[Other]\r\n", L"", "CurrentVersion=last"},
  };
  for (const auto& c : cases) {
    WinTempDir temp;
    ASSERT_TRUE(WriteWholeFile(temp.Child(L"update.cfg"), c.cfg));
    WriteCurrentVersion(temp.path(), c.given);
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(temp.Child(L"version.ini"), ini));
    EXPECT_NE(ini.find("[VersionInfo]"), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.expectedLine), std::string::npos) << ini;
  }
}

}  // namespace
