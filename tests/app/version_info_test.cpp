// OnVersionInfo's reading and the drive probe, in the test prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/profile_file.h"
#include "app/version_info.h"
#include "sys/registry.h"
#include "sys/shell_folders.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/win_temp_dir.h"

namespace app_test {
namespace {

using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

// Takes the bytes as they would come from the server, so the decoding is tested together with the
// reading of the keys.
app::UpdateCfg Received(const std::string& bytes) { return app::ReadUpdateCfg(app::ProfileFromBytes(bytes)); }

// ReadVersionInfo joins two sources: the server's settings handed to it and the earlier
// installation it finds in the registry.
TEST(VersionInfoTest, ReadsTheReceivedBytesAndProposesTheDefaultDirectory) {
  std::wstring installed;
  // An uninstall entry already in the registry would change both the flags and the proposed
  // directory, so the expectations below hold only where there is none.
  if (GetInstalledUninstallString(installed)) GTEST_SKIP() << "the prefix has an installed client";
  // UTF-8 with a mark, as a server may well send it.
  const app::VersionInfo info = app::ReadVersionInfo(
      Received("\xEF\xBB\xBF[Update]\r\nAppSize=512\r\n[Version]\r\nVersion=7\r\n"
               "NewName=\xE6\xBE\x9C\xE5\x90\xAF\xE8\x82\xA1\xE7\xA5\xA8\xE4\xB8\x93\xE4\xB8\x9A\xE7\x89\x88\r\n"
               "OldName=A|B\r\n"));

  EXPECT_EQ(info.cfg.appSize, 512u);
  EXPECT_EQ(info.cfg.version, 7);
  EXPECT_EQ(info.cfg.newName, L"澜启股票专业版");
  EXPECT_EQ(info.cfg.oldNames, L"A|B");
  EXPECT_FALSE(info.existing.oldVersionInstalled || info.existing.sameVersionInstalled);
  // Compared with the function's own answer and not with a fixed path, because the default
  // directory depends on the system the test runs on.
  EXPECT_EQ(info.defaultDir, GetDefaultInstallDir());
}

// An earlier installation, as the finishing step of that run wrote it.
TEST(VersionInfoTest, EarlierInstallationByVersion) {
  struct Case {
    const char* what;
    const char* serverVersion;
    bool uninstallerThere;
    bool older;
    bool same;
  };
  // The installed version is 5 in every row, so only the server's number decides: 6 makes the
  // installation old, 5 and 4 both count as the same version. The last row repeats the 6 without
  // the uninstaller, and both flags stay false.
  const Case cases[] = {
      {"server has a newer version", "6", true, true, false},
      {"server has the same version", "5", true, false, true},
      {"server has an older version", "4", true, false, true},
      {"uninstaller deleted", "6", false, false, false},
  };
  // Starts with a backslash because it is appended to the parent keys below when the entry is
  // removed.
  const std::wstring entry = L"\\{4C2E91B7-6A0D-4F58-B3E1-9D7A05C62F13}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WinTempDir install;
    if (c.uninstallerThere) {
      // Two bytes are enough: the uninstaller has to exist, and nothing in this test runs it.
      ASSERT_TRUE(WriteWholeFile(install.Child(L"uninstall.exe"), "MZ"));
    }
    // This puts a real entry for version 5 into the registry, pointing at the temporary directory.
    // ReadVersionInfo has to find it there by itself.
    ASSERT_EQ(WriteUninstallEntry(install.path(), L"", L"5", L"setup", 0), 1);
    const app::VersionInfo info = app::ReadVersionInfo(Received(std::string("[Version]\r\nVersion=") + c.serverVersion));

    // Removed as soon as the result is in hand, so that the next row and the test that expects no
    // installed client do not meet this entry. Both the Wow6432Node path and the plain one are
    // cleared, whichever of them holds it.
    for (const wchar_t* parent : {L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                                  L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}) {
      testing_support::DeleteRegistryTree(HKEY_LOCAL_MACHINE, parent + entry);
    }
    EXPECT_EQ(info.existing.oldVersionInstalled, c.older);
    EXPECT_EQ(info.existing.sameVersionInstalled, c.same);
    // The earlier directory is proposed even without its uninstaller.
    EXPECT_EQ(info.defaultDir, install.path());
  }
}

// Writes the mark FF FE and then each unit with its low byte first, so U+6F9C becomes 9C 6F.
// Characters past U+FFFF need no special care, since they are already two units in a 16-bit
// wchar_t.
std::string Utf16WithMark(const std::wstring& text) {
  std::string bytes("\xFF\xFE", 2);
  for (const wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// Each row goes two ways, straight from memory and through a file with the same bytes, and both
// must give the same version text. Empty input is a valid case and gives the defaults.
TEST(VersionInfoTest, ReceivedBytesDecodeAsTheProfileFunctionsDecodeAFile) {
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* newName;
    const wchar_t* versionText;
  };
  const Case cases[] = {
      {"nothing", "", L"", L"last"},
      {"no mark", "[Version]\r\nVersion=8\r\nNewName=Lanqi\r\n", L"Lanqi", L"8"},
      {"UTF-16 with a mark", Utf16WithMark(L"[Version]\r\nNewName=\u6F9C\u542F\r\nVersion=9\r\n"), L"\u6F9C\u542F", L"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::UpdateCfg cfg = Received(c.bytes);
    EXPECT_EQ(cfg.newName, c.newName);
    EXPECT_EQ(cfg.versionText, c.versionText);
    // The same bytes as a file read the same.
    WinTempDir temp;
    ASSERT_TRUE(WriteWholeFile(temp.Child(L"update.cfg"), c.bytes));
    EXPECT_EQ(app::ReadUpdateCfg(app::ReadProfileFile(temp.Child(L"update.cfg"))).versionText, c.versionText);
  }
}

TEST(VersionInfoTest, ProbesTheSystemDriveAsFixedWithItsFreeSpace) {
  const auto probes = app::ProbeDrives();
  const auto c = std::find_if(probes.begin(), probes.end(), [](const app::DriveProbe& p) { return p.root == L"C:\\"; });
  // Must be an ASSERT, since the iterator is dereferenced below and the end iterator must not be.
  ASSERT_NE(c, probes.end());
  EXPECT_TRUE(c->fixed);
  EXPECT_TRUE(c->freeRead);
  ULARGE_INTEGER caller = {}, total = {}, free = {};
  ASSERT_TRUE(::GetDiskFreeSpaceExW(L"C:", &caller, &total, &free));
  // Free space moves while tests write; the same order of magnitude will do.
  EXPECT_GT(c->freeBytes, free.QuadPart / 2);
  // With 100 GB free, the two bounds accept a result above 50 GB and below 200 GB.
  EXPECT_LT(c->freeBytes, free.QuadPart * 2);
}

}  // namespace
}  // namespace app_test
