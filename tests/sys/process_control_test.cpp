#include "sys/process_control.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sys/fs_helpers.h"
#include "sys/install_folder.h"
#include "sys/product_names.h"
#include "tests/support/fixture_client.h"
#include "tests/support/log_tail.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/under_wine.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::ClientRun;
using testing_support::FixturePath;
using testing_support::Gbk;
using testing_support::IsProcessRunning;
using testing_support::LogTail;
using testing_support::PathExists;
using testing_support::StartedProgram;
using testing_support::WaitForClientRuns;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"proctest"));

const std::string kThroughShell = "[StartClient] started through the desktop shell, as the signed-in user";
const std::string kNoShell =
    "[StartClient] not started: no desktop shell of the signed-in user to start it as them; the client starts from its "
    "shortcut";

// The two calls as the window makes them, on the install directory it holds.
bool RunScriptIn(const std::wstring& dir) {
  const sys::InstallFolder folder = sys::InstallFolder::Hold(dir);
  return RunPostInstallScript(folder.handle(), dir + L"\\");
}
void StartClientIn(const std::wstring& installDir) {
  const sys::InstallFolder folder = sys::InstallFolder::Hold(installDir);
  DesktopShell shell;
  StartClient(shell, folder.handle(), installDir);
}

// Copies of the sample client placed by a test; whatever they started is
// terminated before the folder goes.
class ClientCopies {
 public:
  ~ClientCopies() {
    for (const auto& exe : copies_) testing_support::TerminateClientRuns(exe);
  }
  std::wstring Place(const wchar_t* fixture, const std::wstring& path) {
    ::SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    EXPECT_TRUE(::CopyFileW(FixturePath(fixture).c_str(), path.c_str(), FALSE)) << fixture;
    copies_.push_back(path);
    return path;
  }

 private:
  std::vector<std::wstring> copies_;
};

std::wstring CurrentDirectory() {
  wchar_t dir[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, dir);
  return dir;
}

TEST(ProcessControlTest, ClientMutexTellsWhetherTheClientRuns) {
  WinTempDir temp;
  ClientCopies copies;
  EXPECT_FALSE(IsClientRunning());
  {
    const std::wstring exe = copies.Place(L"lanqi_client_title.exe", temp.Child(L"lanqi.exe"));
    StartedProgram client(exe, L"");
    ASSERT_EQ(WaitForClientRuns(exe, 1).size(), 1u);
    EXPECT_TRUE(IsClientRunning());
    EXPECT_TRUE(IsClientRunning());  // the test itself never keeps the mutex
  }
  EXPECT_FALSE(IsClientRunning());
}

TEST(ProcessControlTest, KillTerminatesEveryOtherProcessDescribedWithTheTitle) {
  struct Client {
    const wchar_t* fixture;
    const wchar_t* copy;
    bool terminated;
  };
  const Client clients[] = {
      {L"lanqi_client_title.exe", L"one\\lanqi.exe", true},
      {L"lanqi_client_title.exe", L"two\\lanqi.exe", true},
      {L"lanqi_client_title_more.exe", L"quotes.exe", true},      // "澜启股票行情" contains the title
      {L"lanqi_client_other.exe", L"澜启股票.exe", false},        // the name does not count
      {L"lanqi_client_two_langs.exe", L"two_langs.exe", false},  // description reads "ERROR4"
      {L"lanqi_client_plain.exe", L"plain.exe", false},          // "ERROR1"
  };
  WinTempDir temp;
  ClientCopies copies;
  std::vector<StartedProgram> programs;
  std::vector<ClientRun> runs;
  for (const auto& c : clients) {
    const std::wstring exe = copies.Place(c.fixture, temp.Child(c.copy));
    programs.emplace_back(exe, L"");
    const std::vector<ClientRun> started = WaitForClientRuns(exe, 1);
    ASSERT_EQ(started.size(), 1u) << testing::PrintToString(std::wstring(c.copy));
    runs.push_back(started[0]);
  }

  const LogTail log;
  KillClientProcesses(kProductTitle);  // this test program describes itself with the title too

  std::vector<std::string> expectedKills;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(IsProcessRunning(runs[i].pid), !clients[i].terminated) << testing::PrintToString(std::wstring(clients[i].copy));
    if (clients[i].terminated) expectedKills.push_back(Gbk(L"进程" + std::to_wstring(runs[i].pid) + L"结束成功"));
  }
  std::vector<std::string> lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), Gbk(L"找到指定进程"));
  lines.erase(lines.begin());
  std::sort(lines.begin(), lines.end());
  std::sort(expectedKills.begin(), expectedKills.end());
  EXPECT_EQ(lines, expectedKills);

  const LogTail again;
  KillClientProcesses(kProductTitle);
  KillClientProcesses(L"");
  EXPECT_EQ(again.Text(), "");
}

TEST(ProcessControlTest, StartClientUnlessItRuns) {
  WinTempDir temp;
  ClientCopies copies;
  const std::wstring installDir = temp.Child(L"Program Files (x86)\\澜启");
  const std::wstring client = copies.Place(L"lanqi_client_title.exe", installDir + L"\\bin\\lanqi.exe");
  const std::wstring before = CurrentDirectory();

  // Another copy holds the client mutex: nothing is started.
  {
    const std::wstring other = copies.Place(L"lanqi_client_title.exe", temp.Child(L"running\\lanqi.exe"));
    StartedProgram running(other, L"");
    ASSERT_EQ(WaitForClientRuns(other, 1).size(), 1u);
    const LogTail log;
    StartClientIn(installDir);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"StartMainProcess 1",
                                                     "Do not Open Main progress, because main progress is running...."}));
    EXPECT_EQ(CurrentDirectory(), before);
  }
  EXPECT_TRUE(testing_support::ReadClientRuns(client).empty());

  const LogTail log;
  StartClientIn(installDir);
  EXPECT_EQ(CurrentDirectory(), installDir);
  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 5u);
  // Which way it went depends on the system (see the next test); that it
  // is said, does not.
  const std::string route = lines[2];
  EXPECT_TRUE(route == kThroughShell || route == kNoShell) << route;
  lines.erase(lines.begin() + 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"StartMainProcess 1", "StartMainProcess 2",
                                             Gbk(L"Open Main Progress,path=" + client), "StartMainProcess 3"}));
  ::SetCurrentDirectoryW(before.c_str());
}

// The client is the user's program: only the signed-in user's desktop shell
// starts it, with -f in bin, and where there is none nothing is started (no
// elevated fallback). On Windows this proves the shell's start; under Wine
// it proves the one that runs: a test prefix without Wine's desktop offers
// no shell view (nothing is started), one with it (the e2e table's) starts
// the client through it.
TEST(ProcessControlTest, ClientStartsOnlyThroughTheDesktopShell) {
  WinTempDir temp;
  ClientCopies copies;
  const std::wstring installDir = temp.Child(L"lanqi");
  const std::wstring client = copies.Place(L"lanqi_client_title.exe", installDir + L"\\bin\\lanqi.exe");
  const std::wstring before = CurrentDirectory();
  const LogTail log;
  StartClientIn(installDir);
  ::SetCurrentDirectoryW(before.c_str());
  const std::vector<std::string> lines = log.Lines();
  ASSERT_GE(lines.size(), 3u);
  if (lines[2] == kNoShell && testing_support::RunningUnderWine()) {
    ::Sleep(1000);
    EXPECT_TRUE(testing_support::ReadClientRuns(client).empty());
    return;
  }
  EXPECT_EQ(lines[2], kThroughShell);
  const std::vector<ClientRun> runs = WaitForClientRuns(client, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].currentDirectory, installDir + L"\\bin");
  const std::wstring& commandLine = runs[0].commandLine;
  EXPECT_NE(commandLine.find(client), std::wstring::npos) << testing::PrintToString(commandLine);
  EXPECT_EQ(commandLine.substr(commandLine.size() - 3), L" -f") << testing::PrintToString(commandLine);
}

// Only a plain file below the held install directory is handed to the shell.
TEST(ProcessControlTest, ClientThatIsNoPlainFileIsNotStarted) {
  WinTempDir temp;
  const std::wstring installDir = temp.Child(L"lanqi");
  ASSERT_TRUE(::SHCreateDirectoryExW(nullptr, (installDir + L"\\bin\\lanqi.exe").c_str(), nullptr) == ERROR_SUCCESS);
  const std::wstring before = CurrentDirectory();
  const LogTail log;
  StartClientIn(installDir);
  ::SetCurrentDirectoryW(before.c_str());
  const std::vector<std::string> lines = log.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "[StartClient] not started: bin\\lanqi.exe is no plain file of the held install directory");
}

TEST(ProcessControlTest, PostInstallScriptRunsInTheInstallDirectory) {
  enum class Script { kFile, kNone, kFolder };
  struct Case {
    const wchar_t* folder;
    Script script;
    bool result;
    bool ran;
  };
  const Case cases[] = {
      {L"install", Script::kFile, true, true},
      {L"澜启 (x86) & more!", Script::kFile, true, true},  // "&", "!" and the parentheses stay literal
      {L"install", Script::kNone, true, false},           // nothing to run, nothing deleted
      {L"install", Script::kFolder, false, false},        // only a plain file is run
      {L"50%PATH%", Script::kFile, false, false},         // the interpreter would expand it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)) + " script " + std::to_string(static_cast<int>(c.script)));
    WinTempDir temp;
    const std::wstring dir = temp.Child(c.folder);
    ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring script = dir + L"\\script.bat";
    // A relative name: ran.txt lands in the script's working folder.
    if (c.script == Script::kFile) ASSERT_TRUE(WriteWholeFile(script, "@echo ran> ran.txt\r\n"));
    if (c.script == Script::kFolder) ASSERT_TRUE(::CreateDirectoryW(script.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(dir + L"\\keep.txt", "k"));

    EXPECT_EQ(RunScriptIn(dir), c.result);
    EXPECT_EQ(PathExists(dir + L"\\ran.txt"), c.ran);
    EXPECT_EQ(PathExists(script), c.script == Script::kFolder || (c.script == Script::kFile && !c.ran));
    EXPECT_TRUE(PathExists(dir + L"\\keep.txt"));
  }
}

// Without /d the interpreter first runs the user's AutoRun commands, which
// any program of the user may set: with our rights. A script.bat elsewhere
// (the current folder, PATH) is never a stand-in for the missing one, even
// when the install directory itself is gone.
TEST(ProcessControlTest, PostInstallScriptRunsNothingTheUserPlaced) {
  WinTempDir temp;
  const std::wstring marker = temp.Child(L"autorun.txt");
  testing_support::ScopedRegistryValue autoRun(HKEY_CURRENT_USER, L"Software\\Microsoft\\Command Processor",
                                               L"AutoRun");
  autoRun.SetString(L"echo autorun> \"" + marker + L"\"");

  const std::wstring elsewhere = temp.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(elsewhere + L"\\script.bat", "@echo planted> \"" + Gbk(temp.Child(L"planted.txt")) + "\"\r\n"));
  const std::wstring before = CurrentDirectory();
  ASSERT_TRUE(::SetCurrentDirectoryW(elsewhere.c_str()));
  struct Restore {
    std::wstring dir;
    ~Restore() { ::SetCurrentDirectoryW(dir.c_str()); }
  } restore{before};

  const std::wstring install = temp.Child(L"install");
  ASSERT_TRUE(::CreateDirectoryW(install.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(install + L"\\script.bat", "@echo ran> ran.txt\r\n"));
  EXPECT_TRUE(RunScriptIn(install));
  EXPECT_TRUE(PathExists(install + L"\\ran.txt"));

  EXPECT_TRUE(RunScriptIn(install));  // no script.bat left
  EXPECT_FALSE(RunScriptIn(temp.Child(L"missing")));  // nothing held, nothing run
  EXPECT_FALSE(PathExists(temp.Child(L"planted.txt")));
  EXPECT_FALSE(PathExists(marker));
}

// The user's environment is the user's to set, from any program: PATH with
// a planted folder first, PATHEXT, a variable of their own. The script sees
// the machine's (a bare command finds the system's program), with the
// system's own folders and no per-user one, and command extensions on
// although the user turned them off (on Windows that is what /e:on proves;
// Wine's interpreter reads no such setting).
TEST(ProcessControlTest, PostInstallScriptGetsTheMachineEnvironment) {
  WinTempDir temp;
  const std::wstring planted = temp.Child(L"planted");
  ASSERT_TRUE(::CreateDirectoryW(planted.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(planted + L"\\attrib.bat", "@echo planted> \"" + Gbk(temp.Child(L"planted.txt")) + "\"\r\n"));
  struct UserVariable {
    std::wstring name;
    std::wstring before;
    bool had;
    UserVariable(const wchar_t* n, const std::wstring& value) : name(n) {
      wchar_t buffer[32767];
      had = ::GetEnvironmentVariableW(n, buffer, ARRAYSIZE(buffer)) != 0;
      before = had ? buffer : L"";
      ::SetEnvironmentVariableW(n, value.c_str());
    }
    ~UserVariable() { ::SetEnvironmentVariableW(name.c_str(), had ? before.c_str() : nullptr); }
  };
  wchar_t path[32767] = {};
  ::GetEnvironmentVariableW(L"PATH", path, ARRAYSIZE(path));
  const UserVariable userPath(L"PATH", planted + L";" + path);
  const UserVariable userPathext(L"PATHEXT", L".BAT;.CMD;.EXE");
  const UserVariable own(L"LANQI_USER_VARIABLE", L"from the user");
  testing_support::ScopedRegistryValue extensions(HKEY_CURRENT_USER, L"Software\\Microsoft\\Command Processor",
                                                  L"EnableExtensions");
  extensions.SetDword(0);

  const std::wstring dir = temp.Child(L"install");
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(dir + L"\\script.bat",
                             "@attrib script.bat > nul\r\n@set > env.txt\r\n"
                             "@if defined SystemRoot echo on> extensions.txt\r\n"));
  EXPECT_TRUE(RunScriptIn(dir));
  EXPECT_FALSE(PathExists(temp.Child(L"planted.txt")));
  EXPECT_TRUE(PathExists(dir + L"\\extensions.txt"));
  std::string environment;
  ASSERT_TRUE(testing_support::ReadWholeFile(dir + L"\\env.txt", environment));
  std::vector<std::string> names;
  for (std::size_t from = 0; from < environment.size();) {
    std::size_t end = environment.find('\n', from);
    if (end == std::string::npos) end = environment.size();
    const std::string line = environment.substr(from, end - from);
    const std::string name = line.substr(0, line.find('='));
    names.push_back(name);
    if (name == "Path" || name == "PATH") {
      EXPECT_EQ(line.find(Gbk(planted)), std::string::npos) << line;
    }
    from = end + 1;
  }
  for (const char* expected : {"SystemRoot", "ComSpec", "windir"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const char* absent : {"LANQI_USER_VARIABLE", "USERPROFILE", "APPDATA"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
  }
  EXPECT_EQ(environment.find(".BAT;.CMD;.EXE\r"), std::string::npos);
}

// The installer usually runs from the user's Downloads folder, elevated. A
// cmd.exe placed there must not be what runs the script.
TEST(ProcessControlTest, InterpreterIsTheSystemOne) {
  WinTempDir temp;
  ClientCopies copies;
  const std::wstring planted = copies.Place(L"lanqi_client_other.exe", GetModuleDir() + L"\\cmd.exe");
  struct Remove {
    std::wstring path;
    ~Remove() { ::DeleteFileW(path.c_str()); }
  } removePlanted{planted};

  // Control: a bare "cmd.exe" does find the planted file first.
  {
    std::wstring bare = L"cmd.exe /c exit";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(::CreateProcessW(nullptr, bare.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    const sys::UniqueHandle process(info.hProcess);
    const sys::UniqueHandle thread(info.hThread);
    ASSERT_EQ(WaitForClientRuns(planted, 1).size(), 1u);
    testing_support::TerminateClientRuns(planted);
    for (const auto& run : testing_support::ReadClientRuns(planted)) {
      ::DeleteFileW((planted + L"." + std::to_wstring(run.pid) + L".run").c_str());
    }
  }

  const std::wstring dir = temp.Child(L"install");
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(dir + L"\\script.bat", "@echo ran> ran.txt\r\n"));
  EXPECT_TRUE(RunScriptIn(dir));
  EXPECT_TRUE(PathExists(dir + L"\\ran.txt"));
  EXPECT_TRUE(testing_support::ReadClientRuns(planted).empty());
}

}  // namespace
