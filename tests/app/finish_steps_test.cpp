// The finishing step in the test prefix: the client's files byte for byte,
// the registry, the shortcuts and the package's script, by option states.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "app/finish_files.h"
#include "app/finish_steps.h"
#include "lanqi_settings.h"
#include "sys/fs_helpers.h"
#include "sys/install_folder.h"
#include "sys/product_names.h"
#include "sys/registry.h"
#include "sys/shell_folders.h"
#include "tests/support/log_tail.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/shortcut_reader.h"
#include "tests/support/win_temp_dir.h"

namespace app_test {
namespace {

using testing_support::DeleteRegistryTree;
using testing_support::PathExists;
using testing_support::ReadShortcut;
using testing_support::ReadWholeFile;
using testing_support::ScopedRegistryValue;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

// The initializer runs before main, so gtest knows the environment before the first test starts.
// gtest takes ownership of the pointer and deletes it.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"finish"));

const std::wstring kEntry = L"\\{4C2E91B7-6A0D-4F58-B3E1-9D7A05C62F13}";
// The same entry can turn up under Wow6432Node or under the plain path, so each key is kept in
// both spellings, to be read and removed as a pair.
const std::wstring kUninstallWow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall" + kEntry;
const std::wstring kUninstallPlain = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall" + kEntry;
const std::wstring kRunWow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kRunPlain = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A value of the first of the two keys that has it (Wow6432Node first, as
// the installer writes).
std::optional<testing_support::RegistryValue> MachineValue(const std::wstring& wow64, const std::wstring& plain,
                                                           const std::wstring& name) {
  auto value = testing_support::ReadRegistryValue(HKEY_LOCAL_MACHINE, wow64, name);
  // The plain key counts only when Wow6432Node has no such value. A leftover there would hide what
  // a run wrote to the plain key, so both have to be cleared between runs.
  return value ? value : testing_support::ReadRegistryValue(HKEY_LOCAL_MACHINE, plain, name);
}

std::wstring IniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t value[64] = {};
  ::GetPrivateProfileStringW(section, key, L"<none>", value, 64, file.c_str());
  return value;
}

// Shortcuts, the group and the registry entries a run leaves, removed again.
class FinishStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::CreateDirectoryW(install_.Child(L"bin").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(install_.Child(L"bin\\lanqi.exe"), "MZ"));
    ASSERT_TRUE(WriteWholeFile(install_.Child(L"uninstall.exe"), "MZ"));
    // The copy on disk was changed after the fetch: the received values
    // (Paths(), "6") are the ones that count.
    ASSERT_TRUE(WriteWholeFile(update_.Child(L"update.cfg"), "[Version]\r\nVersion=9\r\nVerNo=9.9.9\r\n"));
    // Leaves a mark next to itself, so the run shows.
    ASSERT_TRUE(WriteWholeFile(install_.Child(L"script.bat"), "@echo ran> \"%~dp0script_ran.txt\"\r\n"));
  }
  void TearDown() override {
    for (const std::wstring& key : {kUninstallWow64, kUninstallPlain}) DeleteRegistryTree(HKEY_LOCAL_MACHINE, key);
    ::DeleteFileW((GetCommonDesktopDir() + L"\\" + g_productName + L".lnk").c_str());
    DeleteDirectoryTree(GetCommonStartMenuDir() + L"\\" + g_productName);
  }
  app::FinishPaths Paths() const {
    return {install_.path(), update_.path() + L"\\", 300.5f, L"1.2.3", L"6", held_.handle()};
  }

  WinTempDir install_;
  const sys::InstallFolder held_ = sys::InstallFolder::Hold(install_.path());
  WinTempDir update_;
  ScopedRegistryValue runWow64_{HKEY_LOCAL_MACHINE, kRunWow64, L"LanQiLite_Starter"};
  ScopedRegistryValue runPlain_{HKEY_LOCAL_MACHINE, kRunPlain, L"LanQiLite_Starter"};
};

TEST_F(FinishStepsTest, ClientFilesByteForByte) {
  // An older, longer productid.xml must not leave its tail behind.
  ASSERT_TRUE(WriteWholeFile(update_.Child(L"productid.xml"), std::string(400, 'x')));
  testing_support::LogTail log;

  app::WriteClientVersionFiles(update_.path() + L"\\", g_productId, L"6");

  std::string productId;
  ASSERT_TRUE(ReadWholeFile(update_.Child(L"productid.xml"), productId));
  // This ties the file to the builder, but uses g_productId on both sides; the next check is the
  // one that fixes the configured id at 2100.
  EXPECT_EQ(productId, app::ProductIdFileBytes(g_productId));
  EXPECT_NE(productId.find("<campaignId>2100</campaignId>"), std::string::npos);
  EXPECT_EQ(IniValue(update_.Child(L"version.ini"), L"VersionInfo", L"CurrentVersion"), L"6");
  // Equality with a one-element list also means that no second line may be logged.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{testing_support::Gbk(L"[CMainFrame::DownloadFileOK] DownloadFileOK执行")});
}

TEST_F(FinishStepsTest, ProductIdFolderIsCreated) {
  // Two levels are missing, so the parent has to be created as well as the last folder. This path
  // has no trailing backslash, unlike the one in the test above.
  const std::wstring folder = update_.Child(L"new\\deeper");
  EXPECT_TRUE(app::WriteProductIdFile(folder, 7));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(folder + L"\\productid.xml", bytes));
  EXPECT_EQ(bytes, app::ProductIdFileBytes(7));
}

TEST_F(FinishStepsTest, OptionStatesDecideShortcutsAutostartAndCustomIni) {
  struct Case {
    const char* what;
    app::FinishOptions options;
    const wchar_t* desktop;
    const wchar_t* startMenu;
    const wchar_t* taskbar;
  };
  const Case cases[] = {
      {"initial states, pin offered", {true, true, true, true, false}, L"1", L"1", L"1"},
      {"pin not offered", {true, true, true, false, false}, L"1", L"1", L"0"},
      {"only autostart", {false, false, false, true, true}, L"0", L"0", L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ::DeleteFileW(update_.Child(L"custom.ini").c_str());
    const std::wstring desktopLink = GetCommonDesktopDir() + L"\\" + g_productName + L".lnk";
    const std::wstring group = GetCommonStartMenuDir() + L"\\" + g_productName;

    DesktopShell shell;
    app::RunFinishSteps(Paths(), c.options, shell);

    const std::wstring customIni = update_.Child(L"custom.ini");
    EXPECT_EQ(IniValue(customIni, L"QuickLink", L"bCreateDesktop"), c.desktop);
    EXPECT_EQ(IniValue(customIni, L"QuickLink", L"bCreateStartMenu"), c.startMenu);
    EXPECT_EQ(IniValue(customIni, L"QuickLink", L"bCreateTaskBar"), c.taskbar);

    const auto shortcut = ReadShortcut(desktopLink);
    EXPECT_EQ(shortcut.has_value(), c.options.desktop);
    if (shortcut) {
      EXPECT_EQ(shortcut->target, install_.Child(L"bin\\lanqi.exe"));
    }
    EXPECT_EQ(PathExists(group + L"\\卸载.lnk"), c.options.startMenu);

    const auto run = MachineValue(kRunWow64, kRunPlain, L"LanQiLite_Starter");
    EXPECT_EQ(run.has_value(), c.options.startOn);

    std::wstring uninstall;
    ASSERT_TRUE(GetInstalledUninstallString(uninstall));
    EXPECT_EQ(uninstall, L"\"" + install_.Child(L"uninstall.exe") + L"\"");
    const auto size = MachineValue(kUninstallWow64, kUninstallPlain, L"EstimatedSize");
    ASSERT_TRUE(size);
    DWORD kib = 0;
    ASSERT_EQ(size->data.size(), sizeof kib);
    std::memcpy(&kib, size->data.data(), sizeof kib);
    EXPECT_EQ(kib, 307712u);  // 300.5 MB
    const auto displayVersion = MachineValue(kUninstallWow64, kUninstallPlain, L"DisplayVersion");
    ASSERT_TRUE(displayVersion);
    EXPECT_EQ(displayVersion->data, testing_support::StringBytes(L"1.2.3"));
    EXPECT_EQ(GetInstalledVersion(), L"6");

    // The script ran, waited for, and is gone.
    EXPECT_TRUE(PathExists(install_.Child(L"script_ran.txt")));
    EXPECT_FALSE(PathExists(install_.Child(L"script.bat")));
  }
}

}  // namespace
}  // namespace app_test
