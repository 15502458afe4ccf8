// The held install directory and the entries reached below it, in the
// test's own temporary folders.
#include "sys/install_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "sys/open_entry.h"
#include "sys/pinned_path.h"
#include "sys/protected_folder.h"
#include "tests/support/junction.h"
#include "tests/support/under_wine.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::MakeJunction;
using testing_support::RunningUnderWine;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

bool Moved(const std::wstring& from, const std::wstring& to, DWORD& error) {
  const bool moved = ::MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
  error = moved ? 0 : ::GetLastError();
  if (moved) ::MoveFileExW(to.c_str(), from.c_str(), 0);
  return moved;
}

// Nobody renames or removes the held folder, and nobody who kept a handle
// that may delete it gets it held at all; what lies in it is still the
// installation's to move (the swap renames there).
TEST(InstallFolderTest, HeldFolderStaysWhereItIs) {
  WinTempDir temp;
  const std::wstring dir = temp.Child(L"lanqi");
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(dir + L"\\a.txt", "a"));
  {
    const sys::InstallFolder folder = sys::InstallFolder::Hold(dir + L"\\");
    ASSERT_TRUE(folder.held()) << folder.openError();
    EXPECT_EQ(folder.path(), dir);
    EXPECT_TRUE(folder.plainFolder());
    EXPECT_EQ(folder.volume(), sys::VolumeAccessLists::kKept) << testing::PrintToString(folder.fileSystem());
    EXPECT_FALSE(folder.owner().empty());
    // Wine reports the user as the owner of every file, the system's too:
    // what keeps an earlier installation's folder adoptable there.
    if (RunningUnderWine()) EXPECT_EQ(folder.owner(), folder.systemFolderOwner());
    DWORD error = 0;
    EXPECT_FALSE(Moved(dir, temp.Child(L"renamed"), error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(::RemoveDirectoryW(dir.c_str()));
    EXPECT_TRUE(Moved(dir + L"\\a.txt", dir + L"\\b.txt", error)) << error;
  }
  const sys::UniqueHandle mayDelete = sys::OpenNoFollow(dir, DELETE | FILE_READ_ATTRIBUTES, sys::kShareAll);
  ASSERT_TRUE(mayDelete);
  const sys::InstallFolder refused = sys::InstallFolder::Hold(dir);
  EXPECT_FALSE(refused.held());
  EXPECT_EQ(refused.openError(), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
}

// The claim behind adopting a parent that is not protected (D:\x of
// D:\x\lanqi, which a standard user may own): while the install directory
// is held, no folder above it can be renamed, so no other folder takes its
// path. Windows refuses to rename a folder with an open entry below it;
// this is what the test proves there. Wine renames it (a Unix rename), so it
// cannot show this.
TEST(InstallFolderTest, FoldersAboveTheHeldOneCannotBeRenamed) {
  if (RunningUnderWine()) GTEST_SKIP() << "Wine renames a folder with open entries below it";
  WinTempDir temp;
  const std::wstring parent = temp.Child(L"x");
  const std::wstring dir = parent + L"\\y\\lanqi";
  ASSERT_TRUE(::CreateDirectoryW(parent.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((parent + L"\\y").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  const sys::InstallFolder folder = sys::InstallFolder::Hold(dir);
  ASSERT_TRUE(folder.held()) << folder.openError();
  DWORD error = 0;
  EXPECT_FALSE(Moved(parent + L"\\y", parent + L"\\z", error));
  EXPECT_NE(error, 0u);
  EXPECT_FALSE(Moved(parent, temp.Child(L"x2"), error));
  EXPECT_NE(error, 0u);
}

TEST(InstallFolderTest, OnlyAFolderThatIsNoLinkIsPlain) {
  WinTempDir temp;
  ASSERT_TRUE(WriteWholeFile(temp.Child(L"file"), "f"));
  EXPECT_FALSE(sys::InstallFolder::Hold(temp.Child(L"file")).plainFolder());
  const sys::InstallFolder missing = sys::InstallFolder::Hold(temp.Child(L"missing"));
  EXPECT_FALSE(missing.held());
  EXPECT_EQ(missing.openError(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(L"elsewhere").c_str(), nullptr));
  if (!MakeJunction(temp.Child(L"lanqi"), temp.Child(L"elsewhere"))) GTEST_SKIP() << "this system cannot make junctions";
  const sys::InstallFolder link = sys::InstallFolder::Hold(temp.Child(L"lanqi"));
  EXPECT_TRUE(link.held());
  EXPECT_FALSE(link.plainFolder());
}

TEST(InstallFolderTest, EntriesAreReachedBelowTheHeldFolderOnly) {
  WinTempDir temp;
  const std::wstring dir = temp.Child(L"lanqi");
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((dir + L"\\bin").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(dir + L"\\bin\\lanqi.exe", "MZ"));
  ASSERT_TRUE(WriteWholeFile(dir + L"\\script.bat", "@rem"));
  ASSERT_TRUE(WriteWholeFile(temp.Child(L"outside.txt"), "o"));
  const sys::InstallFolder folder = sys::InstallFolder::Hold(dir);
  ASSERT_TRUE(folder.held());
  struct Case {
    const wchar_t* relative;
    DWORD error;  // 0: opened
  };
  const Case cases[] = {
      {L"script.bat", 0},
      {L"bin\\lanqi.exe", 0},
      {L"BIN\\LANQI.EXE", 0},
      {L"bin", 0},
      {L"missing.bat", ERROR_FILE_NOT_FOUND},
      {L"..\\outside.txt", ERROR_BAD_PATHNAME},
      {L"bin\\..\\script.bat", ERROR_BAD_PATHNAME},
      {L"\\script.bat", ERROR_BAD_PATHNAME},
      {L"bin/lanqi.exe", ERROR_BAD_PATHNAME},
      {L"C:script.bat", ERROR_BAD_PATHNAME},
      {L"", ERROR_BAD_PATHNAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.relative)));
    const sys::UniqueHandle entry = sys::OpenBelow(folder.handle(), c.relative, FILE_READ_ATTRIBUTES, sys::kShareAll);
    EXPECT_EQ(entry ? 0u : ::GetLastError(), c.error);
  }
  const sys::UniqueHandle below = sys::OpenBelow(folder.handle(), L"bin\\lanqi.exe", GENERIC_READ, FILE_SHARE_READ);
  const sys::UniqueHandle byPath = sys::OpenNoFollow(dir + L"\\bin\\lanqi.exe", FILE_READ_ATTRIBUTES, sys::kShareAll);
  const sys::UniqueHandle other = sys::OpenNoFollow(dir + L"\\script.bat", FILE_READ_ATTRIBUTES, sys::kShareAll);
  ASSERT_TRUE(below && byPath && other);
  EXPECT_TRUE(sys::SameEntry(below.get(), byPath.get()));
  EXPECT_FALSE(sys::SameEntry(below.get(), other.get()));

  const std::wstring elsewhere = temp.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + L"\\lanqi.exe", "MZ"));
  if (!MakeJunction(dir + L"\\linked", elsewhere)) GTEST_SKIP() << "this system cannot make junctions";
  EXPECT_FALSE(sys::OpenBelow(folder.handle(), L"linked\\lanqi.exe", FILE_READ_ATTRIBUTES, sys::kShareAll));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
  ::RemoveDirectoryW((dir + L"\\linked").c_str());
}

// Where the machine has a volume that keeps no access lists (a FAT32 or
// exFAT stick): a folder there says so, and protecting it fails instead of
// seeming to work. Wine reports every drive as NTFS, so this runs on such
// Windows machines only.
TEST(InstallFolderTest, AVolumeWithoutAccessListsSaysSo) {
  wchar_t drives[256] = {};
  const DWORD length = ::GetLogicalDriveStringsW(ARRAYSIZE(drives), drives);
  std::wstring root;
  for (const wchar_t* drive = drives; length != 0 && *drive; drive += wcslen(drive) + 1) {
    DWORD flags = 0;
    const UINT type = ::GetDriveTypeW(drive);
    if ((type == DRIVE_FIXED || type == DRIVE_REMOVABLE) &&
        ::GetVolumeInformationW(drive, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_PERSISTENT_ACLS) == 0 && (flags & FILE_READ_ONLY_VOLUME) == 0) {
      root = drive;
      break;
    }
  }
  if (root.empty()) GTEST_SKIP() << "no volume without access lists on this machine";
  const std::wstring dir = root + L"lanqi_acl_test_" + std::to_wstring(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  {
    const sys::InstallFolder folder = sys::InstallFolder::Hold(dir);
    ASSERT_TRUE(folder.held());
    EXPECT_EQ(folder.volume(), sys::VolumeAccessLists::kNone) << testing::PrintToString(folder.fileSystem());
    EXPECT_EQ(sys::VolumeOfRoot(root), sys::VolumeAccessLists::kNone);
    EXPECT_EQ(sys::ProtectProgramFolder(folder.handle(), dir), static_cast<std::uint32_t>(ERROR_NO_SECURITY_ON_OBJECT));
  }
  ::RemoveDirectoryW(dir.c_str());
}

}  // namespace
