/*
 * Runs GetCampaignId and BuildXua against the real process, screen and log. What depends on the
 * program's own file name or on the Windows version cannot be varied from inside, so copies of a
 * probe program are started and their log lines compared. A LogTail has to exist before the call
 * or the program whose lines it should show. The client fields are a global shared by the tests in
 * this process.
 */
#include "report/identification.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_client.h"
#include "tests/support/log_tail.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::LogTail;

// Registered while globals are initialised, because googletest wants its environments before the
// tests run; it also takes ownership of the object.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"xuatest"));

std::string Screen() {
  return std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "_" + std::to_string(::GetSystemMetrics(SM_CYSCREEN));
}

TEST(IdentificationTest, CampaignOfThisProgram) {
  EXPECT_EQ(GetCampaignId(2100), 2100);  // given: the file name is not looked at
  EXPECT_EQ(GetCampaignId(-5), -5);
  EXPECT_EQ(GetCampaignId(0), 1000);  // report_identification_test.exe: no number after "_"
}

TEST(IdentificationTest, BuildXuaUsesTheFieldsAndLogsTheString) {
  g_clientInfoFields = ClientInfoFields{{L"sn1", L"sn2", L"model", L"sdk", L"x", L"y"}};
  const LogTail log;
  const std::string xua = BuildXua();
  // Put back before the first check, so that a failure cannot leave these fields to a later test.
  g_clientInfoFields = ClientInfoFields{};
  EXPECT_EQ(xua.substr(0, xua.find("&RL=")), "SN=sn1_sn2&VN=0_0_0_");
  EXPECT_NE(xua.find("&RL=" + Screen() + "&OS="), std::string::npos) << xua;
  EXPECT_EQ(xua.substr(xua.find("&CHID=")), "&CHID=1000_1000&MN=model&SDK=sdk&MO=&VC=&RV=");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"BuildXua|" + xua});
}

// Each case runs a copy of the probe under the installer file name and with
// the Windows version Wine reports (GetVersionExW: 6.2 on Windows 10 for a
// program without a compatibility manifest).
TEST(IdentificationTest, BuildXuaFromFileNameAndWindowsVersion) {
  struct Case {
    const wchar_t* fileName;
    const wchar_t* wineVersion;
    const char* os;
    int campaign;
  };
  // The probe leaves the client fields empty, hence "SN=_" in the expected line; only the version
  // and the campaign vary.
  const Case cases[] = {
      {L"setup_1024.exe", L"win7", "6.1.7601", 1024},
      {L"setup_2100.exe", L"win10", "6.2.9200", 2100},
      {L"setup.exe", L"winxp64", "5.2.3790", 1000},
      {L"a_b_1500.exe", L"vista", "6.0.6002", 1000},
      {L"setup_2050.exe", L"win81", "6.2.9200", 1000},
  };
  testing_support::WinTempDir temp;
  // The process id keeps test runs at the same time from sharing a log file.
  const std::wstring logName = L"xuaprobe" + std::to_wstring(::GetCurrentProcessId());
  const std::wstring logFile = testing_support::LogFileOf(logName);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.fileName)));
    // The copy's name is the input under test: the probe finds its campaign there. The same name
    // selects the program for which the Wine version is set.
    const std::wstring probe = temp.Child(c.fileName);
    ASSERT_TRUE(::CopyFileW(testing_support::FixturePath(L"lanqi_xua_probe.exe").c_str(), probe.c_str(), FALSE));
    const testing_support::ScopedWineVersion version(c.fileName, c.wineVersion);
    // Created anew for each case, because the probes append to one log and only this run's line
    // may be compared.
    const LogTail log(logFile);
    ASSERT_EQ(testing_support::RunProgram(probe, logName), 0);
    const std::string campaign = std::to_string(c.campaign);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"BuildXua|SN=_&VN=0_0_0_&RL=" + Screen() + "&OS=" + c.os +
                                                    "&CHID=" + campaign + "_" + campaign +
                                                    "&MN=&SDK=&MO=&VC=&RV="});
  }
  ::DeleteFileW(logFile.c_str());
}

}  // namespace
