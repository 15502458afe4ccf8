#include "sys/protected_folder.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/handles.h"
#include "sys/tree_entry.h"
#include "tests/support/junction.h"
#include "tests/support/log_tail.h"
#include "tests/support/under_wine.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::MakeJunction;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"acltest"));

struct Ace {
  std::wstring sid;
  ACCESS_MASK mask;
  bool operator==(const Ace& other) const { return sid == other.sid && mask == other.mask; }
};

struct Access {
  bool read = false;
  std::wstring owner;
  bool isProtected = false;
  std::vector<Ace> aces;  // allowing ones, in order
};

std::wstring SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return L"?";
  const sys::UniqueLocalMem<wchar_t> owner(text);
  return text;
}

// The owner and access list of path itself, never of what a link leads to.
Access ReadAccess(const std::wstring& path) {
  Access access;
  const sys::UniqueHandle object(::CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!object) return access;
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(object.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return access;
  }
  const sys::UniqueLocalMem<void> descriptorOwner(descriptor);
  access.read = true;
  access.owner = owner ? SidText(owner) : L"";
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(descriptor, &control, &revision);
  access.isProtected = (control & SE_DACL_PROTECTED) != 0;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    access.aces.push_back(Ace{SidText(const_cast<DWORD*>(&allowed->SidStart)), allowed->Mask});
  }
  return access;
}

const std::vector<Ace> kProgramFolderAces = {
    {L"S-1-5-18", FILE_ALL_ACCESS},      // SYSTEM
    {L"S-1-5-32-544", FILE_ALL_ACCESS},  // Administrators
    {L"S-1-5-32-545", 0x1200a9},         // Users: read and execute
};

// What a standard user may do to a protected folder is not testable without
// one; what the folder then says is.
bool NeedsAdministrator(std::uint32_t error) { return error == ERROR_INVALID_OWNER || error == ERROR_ACCESS_DENIED; }

TEST(ProtectedFolderTest, FolderAndEverythingBelowGetTheProgramFolderList) {
  WinTempDir temp;
  const std::wstring folder = temp.Child(L"澜启\\lanqi");
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(L"澜启").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\bin").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(folder + L"\\bin\\lanqi.exe", "left by an earlier installation"));
  ASSERT_TRUE(WriteWholeFile(folder + L"\\uninstall.exe", "u"));

  const std::uint32_t error = sys::ProtectProgramFolder(folder + L"\\");
  if (NeedsAdministrator(error)) GTEST_SKIP() << "needs administrator rights";
  ASSERT_EQ(error, 0u);  // Wine too: the installation goes on there
  // Wine 8 accepts the list and keeps none: it answers from the Unix modes.
  if (testing_support::RunningUnderWine()) GTEST_SKIP() << "this system keeps no access lists on files";
  for (const std::wstring& path : {folder, folder + L"\\bin", folder + L"\\bin\\lanqi.exe", folder + L"\\uninstall.exe"}) {
    SCOPED_TRACE(testing::PrintToString(path));
    const Access access = ReadAccess(path);
    ASSERT_TRUE(access.read);
    EXPECT_EQ(access.owner, L"S-1-5-32-544");
    EXPECT_TRUE(access.isProtected);
    EXPECT_EQ(access.aces, kProgramFolderAces);
  }
  // The parent is not the program's: it keeps what it had.
  EXPECT_FALSE(ReadAccess(temp.Child(L"澜启")).isProtected);
}

// A folder the installer makes has the list from its first moment on, not
// the one its parent hands down (which a standard user may have set).
TEST(ProtectedFolderTest, FoldersAreMadeWithTheProgramFolderList) {
  WinTempDir temp;
  const std::wstring folder = temp.Child(L"lanqi");
  const std::uint32_t error = sys::MakeProgramFolder(folder);
  if (NeedsAdministrator(error)) GTEST_SKIP() << "needs administrator rights";
  ASSERT_EQ(error, 0u);
  EXPECT_EQ(sys::MakeProgramFolder(folder), static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(sys::MakeProgramFolder(temp.Child(L"missing\\lanqi")), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
  if (testing_support::RunningUnderWine()) GTEST_SKIP() << "this system keeps no access lists on files";
  const Access access = ReadAccess(folder);
  ASSERT_TRUE(access.read);
  EXPECT_EQ(access.owner, L"S-1-5-32-544");
  EXPECT_TRUE(access.isProtected);
  EXPECT_EQ(access.aces, kProgramFolderAces);
}

TEST(ProtectedFolderTest, MissingFolderIsAnError) {
  WinTempDir temp;
  const std::uint32_t error = sys::ProtectProgramFolder(temp.Child(L"missing"));
  EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << error;
}

// Runs where the system can make junctions (Windows): a junction as the
// folder is refused, one below it is neither entered nor changed, and the
// folders they lead to keep their lists.
TEST(ProtectedFolderTest, LinksAreNeitherFollowedNorChanged) {
  WinTempDir temp;
  const std::wstring elsewhere = temp.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + L"\\precious.txt", "keep"));
  const Access before = ReadAccess(elsewhere);

  if (!MakeJunction(temp.Child(L"lanqi"), elsewhere)) GTEST_SKIP() << "this system cannot make junctions";
  EXPECT_EQ(sys::ProtectProgramFolder(temp.Child(L"lanqi")), sys::kErrorReparsePointEncountered);

  const std::wstring folder = temp.Child(L"real\\lanqi");
  ASSERT_TRUE(::CreateDirectoryW(temp.Child(L"real").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(MakeJunction(folder + L"\\bin", elsewhere));
  const std::uint32_t error = sys::ProtectProgramFolder(folder);
  if (NeedsAdministrator(error)) GTEST_SKIP() << "needs administrator rights";
  EXPECT_EQ(error, 0u);
  const Access after = ReadAccess(elsewhere);
  EXPECT_EQ(after.isProtected, before.isProtected);
  EXPECT_EQ(after.aces, before.aces);
  EXPECT_EQ(ReadAccess(elsewhere + L"\\precious.txt").isProtected, false);
  ::RemoveDirectoryW((folder + L"\\bin").c_str());
}

// A hard link planted in a folder that existed before protection: the
// access list of its file is that of the file elsewhere, so the name is
// removed instead of protected; the other name keeps its bytes (and, where
// the system keeps access lists, its list). A name that cannot be removed
// refuses the folder before it is given to the installation.
TEST(ProtectedFolderTest, SecondNamesOfFilesElsewhereAreRemovedNotProtected) {
  WinTempDir temp;
  const std::wstring precious = temp.Child(L"precious.dll");
  ASSERT_TRUE(WriteWholeFile(precious, "keep"));
  const Access before = ReadAccess(precious);
  const std::wstring folder = temp.Child(L"lanqi");
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\bin").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(folder + L"\\bin\\lanqi.exe", "ours"));
  const std::wstring planted = folder + L"\\bin\\version.dll";
  if (!::CreateHardLinkW(planted.c_str(), precious.c_str(), nullptr)) GTEST_SKIP() << "no hard links here";

  {
    // Held by its other name, not to be deleted: the folder is refused and
    // nothing has changed.
    const sys::UniqueHandle holder(
        ::CreateFileW(precious.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    const testing_support::LogTail log;
    const std::uint32_t error = sys::ProtectProgramFolder(folder);
    if (NeedsAdministrator(error)) GTEST_SKIP() << "needs administrator rights";
    EXPECT_EQ(error, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    EXPECT_NE(log.Text().find("[ProtectProgramFolder] a second name of a file elsewhere, not removed, errCode=32: "),
              std::string::npos)
        << log.Text();
    EXPECT_TRUE(testing_support::PathExists(planted));
  }

  const testing_support::LogTail log;
  ASSERT_EQ(sys::ProtectProgramFolder(folder), 0u);
  EXPECT_FALSE(testing_support::PathExists(planted));
  EXPECT_NE(log.Text().find("[ProtectProgramFolder] a second name of a file elsewhere, removed: "), std::string::npos)
      << log.Text();
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadWholeFile(precious, bytes));
  EXPECT_EQ(bytes, "keep");
  ASSERT_TRUE(testing_support::ReadWholeFile(folder + L"\\bin\\lanqi.exe", bytes));
  EXPECT_EQ(bytes, "ours");

  // Wine 8 keeps no access lists: what follows holds where the system does.
  if (testing_support::RunningUnderWine()) GTEST_SKIP() << "this system keeps no access lists on files";
  const Access after = ReadAccess(precious);
  EXPECT_EQ(after.owner, before.owner);
  EXPECT_EQ(after.isProtected, before.isProtected);
  EXPECT_EQ(after.aces, before.aces);
  EXPECT_EQ(ReadAccess(folder + L"\\bin\\lanqi.exe").aces, kProgramFolderAces);
}

}  // namespace
