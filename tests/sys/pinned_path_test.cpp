// Writes, copies and deletions in per-user folders through held, checked
// folders (sys/pinned_path.h), in the prefix's temporary folder. The rule
// itself is a table on the host (PinnedPathRuleTest); what needs a junction
// runs where the system can make one.
#include "sys/pinned_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "sys/log_file.h"
#include "sys/public_function.h"
#include "sys/shortcuts.h"
#include "sys/user_dirs.h"
#include "tests/support/junction.h"
#include "tests/support/log_tail.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

// Registered while globals are initialised, before RUN_ALL_TESTS, which is when gtest sets its
// environments up. gtest owns the object, so nothing here deletes it.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"pintest"));

// An unreadable file yields a marker instead of an empty string, so a missing file is not mistaken
// for an empty one.
std::string Contents(const std::wstring& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return "<unreadable>";
  return bytes;
}

std::wstring ProfileValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t value[64] = {};
  ::GetPrivateProfileStringW(section, key, L"<none>", value, 64, file.c_str());
  return value;
}

TEST(PinnedPathTest, TheTemporaryFolderIsAUserRoot) {
  WinTempDir temp;
  EXPECT_FALSE(sys::UserRootOf(temp.Child(L"x")).empty());
  EXPECT_FALSE(sys::UserRootOf(GetUpdateDir() + L"md5.txt").empty());
  EXPECT_TRUE(sys::UserRootOf(L"C:\\windows\\system32\\x.dll").empty());
}

TEST(PinnedPathTest, WritesCopiesAndDeletesInPlainFolders) {
  WinTempDir temp;
  const std::wstring update = temp.Child(L"LanQi_lite\\update");
  const std::wstring file = update + L"\\productid.xml";

  ASSERT_TRUE(sys::WriteUserFile(file, "a longer first text"));  // folders made on the way
  EXPECT_EQ(Contents(file), "a longer first text");
  ASSERT_TRUE(sys::WriteUserFile(file, "short"));
  EXPECT_EQ(Contents(file), "short");  // replaced whole, no tail left

  const std::wstring source = temp.Child(L"md5.txt");
  // 8 + 100000 bytes, so a copy that stopped after one small block would show in the comparison
  // below.
  ASSERT_TRUE(WriteWholeFile(source, std::string("digest\r\n") + std::string(100000, 'x')));
  ASSERT_TRUE(sys::CopyToUserFile(source, update + L"\\md5.txt"));
  EXPECT_EQ(Contents(update + L"\\md5.txt"), Contents(source));
  // A missing source has to fail without leaving an empty destination behind.
  EXPECT_FALSE(sys::CopyToUserFile(temp.Child(L"absent.txt"), update + L"\\other.txt"));
  EXPECT_FALSE(PathExists(update + L"\\other.txt"));

  // The folder "new" does not exist yet. The Windows profile functions can create a missing ini
  // file but not its folders, so the call has to make them first.
  const std::wstring ini = temp.Child(L"LanQi_lite\\new\\custom.ini");
  ASSERT_TRUE(sys::WriteUserProfileString(ini, L"QuickLink", L"bCreateDesktop", L"1"));
  // Goes to the same section of the same file. Both keys are read back afterwards, so a write that
  // replaced the whole file would lose the first key and fail the test.
  ASSERT_TRUE(sys::WriteUserProfileString(ini, L"QuickLink", L"bCreateTaskBar", L"0"));
  EXPECT_EQ(ProfileValue(ini, L"QuickLink", L"bCreateDesktop"), L"1");
  EXPECT_EQ(ProfileValue(ini, L"QuickLink", L"bCreateTaskBar"), L"0");

  EXPECT_TRUE(sys::DeleteUserFile(file));
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(sys::DeleteUserFile(file));  // nothing left to delete
  EXPECT_FALSE(sys::DeleteUserFile(update));  // a folder is not a file
  EXPECT_TRUE(PathExists(update));
}

TEST(PinnedPathTest, PathsThatAreNoPlainChainAreRefused) {
  WinTempDir temp;
  ASSERT_TRUE(WriteWholeFile(temp.Child(L"file"), "x"));
  struct Case {
    const char* what;
    std::wstring path;
    DWORD error;
  };
  const Case cases[] = {
      {"a file on the way", temp.Child(L"file\\x.txt"), ERROR_ALREADY_EXISTS},
      {"out of the folder with ..", temp.Child(L"..\\x.txt"), ERROR_BAD_PATHNAME},
      {"a device name", temp.Child(L"CON\\x.txt"), ERROR_BAD_PATHNAME},
      {"a stream", temp.Child(L"file:stream"), ERROR_BAD_PATHNAME},
      {"a folder where the file goes", temp.path() + L"\\", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(sys::WriteUserFile(c.path, "planted"));
    // Read straight after the call, since a later Windows call may overwrite the last error. The
    // code tells which kind of refusal it was, not just that something failed.
    EXPECT_EQ(::GetLastError(), c.error);
  }
  EXPECT_EQ(Contents(temp.Child(L"file")), "x");
  // The trailing backslash makes "escaped" a folder to create rather than a file name, so this
  // asks for a folder beside the temporary one; 0 is the failure result.
  EXPECT_EQ(EnsureDirectoryExists(temp.Child(L"..\\escaped\\")), 0);
}

// A second name of a file the user could only read must not let the
// elevated installer write it; deleting the name alone is harmless.
TEST(PinnedPathTest, HardLinkedFilesAreNotWritten) {
  WinTempDir temp;
  const std::wstring precious = temp.Child(L"precious.txt");
  ASSERT_TRUE(WriteWholeFile(precious, "keep"));
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(L"update").c_str(), nullptr));
  // Both names lead to the same file data, so a write through this one would show up in
  // precious.txt.
  const std::wstring link = temp.Child(L"update\\version.ini");
  if (!::CreateHardLinkW(link.c_str(), precious.c_str(), nullptr)) GTEST_SKIP() << "no hard links here";
  const std::wstring source = temp.Child(L"source.txt");
  ASSERT_TRUE(WriteWholeFile(source, "planted"));

  EXPECT_FALSE(sys::WriteUserFile(link, "planted"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_LINKS));
  EXPECT_FALSE(sys::CopyToUserFile(source, link));
  EXPECT_FALSE(sys::WriteUserProfileString(link, L"VersionInfo", L"CurrentVersion", L"planted"));
  EXPECT_EQ(Contents(precious), "keep");

  EXPECT_TRUE(sys::DeleteUserFile(link));
  EXPECT_FALSE(PathExists(link));
  EXPECT_EQ(Contents(precious), "keep");
}

TEST(PinnedPathTest, HardLinkedLogFileGetsNoLine) {
  WinTempDir temp;
  // Makes sure the log folder and file exist; otherwise the DeleteFileW below would fail and end
  // the test.
  CPublicFunction::WriteLog(std::string("[Test] the folder is there"));
  const std::wstring log = GetLogFilePath();
  // CreateHardLinkW fails when the new name is already taken, so the real log has to go first.
  ASSERT_TRUE(::DeleteFileW(log.c_str()));
  const std::wstring precious = temp.Child(L"precious.txt");
  ASSERT_TRUE(WriteWholeFile(precious, "keep"));
  if (!::CreateHardLinkW(log.c_str(), precious.c_str(), nullptr)) GTEST_SKIP() << "no hard links here";
  CPublicFunction::WriteLog(std::string("[Test] planted"));
  EXPECT_EQ(Contents(precious), "keep");
  // Takes the linked name away so that the next line goes to a fresh file: one refused line must
  // not stop logging for good.
  ASSERT_TRUE(::DeleteFileW(log.c_str()));
  CPublicFunction::WriteLog(std::string("[Test] after"));
  EXPECT_NE(Contents(log).find("[Test] after"), std::string::npos);
}

// While held, no folder of the chain can be renamed (and so swapped for a
// link) by anyone.
TEST(PinnedPathTest, HeldFoldersCannotBeRenamed) {
  WinTempDir temp;
  ASSERT_NE(EnsureDirectoryExists(temp.Child(L"a\\b\\")), 0);
  {
    // x.txt is never created: the pin holds the folders leading to it, and held() must be true
    // without the file.
    const sys::PinnedPath pin(temp.Child(L"a\\b\\x.txt"), false);
    ASSERT_TRUE(pin.held());
    EXPECT_FALSE(::MoveFileW(temp.Child(L"a").c_str(), temp.Child(L"moved").c_str()));
    EXPECT_FALSE(::MoveFileW(temp.Child(L"a\\b").c_str(), temp.Child(L"a\\c").c_str()));
    // The folder is empty, so without the pin this removal would succeed.
    EXPECT_FALSE(::RemoveDirectoryW(temp.Child(L"a\\b").c_str()));
  }
  // The same rename that failed above. It shows that the pin caused the failure and that leaving
  // the block released the folders.
  EXPECT_TRUE(::MoveFileW(temp.Child(L"a\\b").c_str(), temp.Child(L"a\\c").c_str()));
}

// A junction planted below a per-user folder: nothing is written, copied,
// made or deleted through it. Wine 8 cannot make junctions; Windows can.
TEST(PinnedPathTest, JunctionBelowAUserRootIsRefused) {
  WinTempDir temp;
  const std::wstring elsewhere = temp.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + L"\\precious.txt", "keep"));
  const std::wstring link = temp.Child(L"update");
  if (!testing_support::MakeJunction(link, elsewhere)) GTEST_SKIP() << "this system cannot make junctions";
  const std::wstring source = temp.Child(L"source.txt");
  ASSERT_TRUE(WriteWholeFile(source, "planted"));

  // precious.txt already exists behind the junction and new.txt below does not, so both
  // overwriting and creating are tried.
  EXPECT_FALSE(sys::WriteUserFile(link + L"\\precious.txt", "planted"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
  EXPECT_FALSE(sys::WriteUserFile(link + L"\\new.txt", "planted"));
  EXPECT_FALSE(sys::CopyToUserFile(source, link + L"\\md5.txt"));
  EXPECT_FALSE(sys::WriteUserProfileString(link + L"\\custom.ini", L"QuickLink", L"bCreateDesktop", L"1"));
  EXPECT_EQ(EnsureDirectoryExists(link + L"\\sub\\"), 0);
  EXPECT_FALSE(CreateShortcut(source, link, L"a.lnk", temp.path(), L"", 0));
  EXPECT_FALSE(sys::DeleteUserFile(link + L"\\precious.txt"));

  // The junction as the file's own name.
  EXPECT_FALSE(sys::WriteUserFile(link, "planted"));

  EXPECT_EQ(Contents(elsewhere + L"\\precious.txt"), "keep");
  // The names that the calls above tried to create, looked up in the target folder itself and not
  // through the junction. A new call above needs its name added here.
  for (const wchar_t* name : {L"new.txt", L"md5.txt", L"custom.ini", L"sub", L"a.lnk"}) {
    EXPECT_FALSE(PathExists(elsewhere + L"\\" + name)) << testing::PrintToString(std::wstring(name));
  }
}

}  // namespace
