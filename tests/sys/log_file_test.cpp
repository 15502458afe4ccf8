/*
 * Exercises the log writer against the real log file under the user's roaming application data and
 * checks the bytes that arrive. A global environment fixes the log name and deletes the file
 * before the first test; the tests in this process then share that file, so several of them
 * compare only what was added since a snapshot. Order matters: the first writing test expects no
 * earlier line, and the last one replaces the file with a sparse one past 4 GiB. A separate probe
 * process covers a log folder that does not exist yet.
 */
#include <windows.h>
#include <shlwapi.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "sys/handles.h"
#include "sys/log_file.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"
#include "sys/user_dirs.h"
#include "tests/support/fixture_client.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::ReadWholeFile;

std::wstring Today() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  wchar_t text[16];
  swprintf(text, 16, L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

// The log name is fixed before the first line, as the entry point does. The
// dates around the moment the path is fixed: a run may cross midnight.
class LogNameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The process id gives each running test program its own log, so two runs at once neither mix
    // lines nor delete each other's file.
    g_logName = L"logtest" + std::to_wstring(::GetCurrentProcessId());
    dayBefore = Today();
    ::DeleteFileW(GetLogFilePath().c_str());
    dayAfter = Today();
  }
  void TearDown() override { ::DeleteFileW(GetLogFilePath().c_str()); }
  std::wstring dayBefore;
  std::wstring dayAfter;
};
// googletest takes ownership and deletes the environment itself, so this pointer serves only to
// read the two dates. Being a namespace-scope initialiser, it registers the environment before the
// tests start.
auto* const kEnvironment =
    static_cast<LogNameEnvironment*>(::testing::AddGlobalTestEnvironment(new LogNameEnvironment));

std::string ReadLog() {
  std::string bytes;
  ReadWholeFile(GetLogFilePath(), bytes);
  return bytes;
}

TEST(LogFileTest, PathUnderRoamingAppDataWithTheDateOfTheFirstUse) {
  wchar_t appData[MAX_PATH] = {};
  ASSERT_TRUE(::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH));
  EXPECT_EQ(GetUserDataDir(), std::wstring(appData) + L"\\LanQi_lite\\");
  EXPECT_EQ(GetUpdateDir(), GetUserDataDir() + L"update\\");
  const std::wstring folder = GetUserDataDir() + L"logs\\misc\\" + g_logName + L"_";
  const std::wstring path = GetLogFilePath();
  // Compared with the dates taken in SetUp and not with Today(): the path keeps its first date
  // even if this test runs after midnight.
  EXPECT_TRUE(path == folder + kEnvironment->dayBefore + L".log" || path == folder + kEnvironment->dayAfter + L".log")
      << testing::PrintToString(path);
}

// Runs first: the file does not exist yet, so it must start with CR LF.
TEST(LogFileTest, LinesAreAppendedByteExact) {
  // A nonzero result does not prove that the line was stored, since a locked file gives nonzero
  // too (LockedFileLosesTheLineSilently). The proof is the comparison of the bytes below.
  ASSERT_NE(CPublicFunction::WriteLog(std::string("[Test] first")), 0);
  ASSERT_NE(CPublicFunction::WriteLog(std::string()), 0);
  // The six bytes a, CR, LF, b, 0x01 and 0xFF must arrive as they are, with no newline translation
  // and no escaping.
  ASSERT_NE(CPublicFunction::WriteLog(std::string("a\r\nb\x01\xff", 6)), 0);

  const std::string tid = std::to_string(::GetCurrentThreadId());
  // Hour and minute match one or two digits because the header does not pad them; the seconds are
  // padded.
  const std::string header = R"(\r\n\d{4}/\d{2}/\d{2} \d{1,2}:\d{1,2}:\d{2} qv_pid\[0\] thread_id\[)" + tid +
                             R"(\] main_pid\[0\]\t)";
  // The second call wrote empty text, so its header is followed directly by the third one.
  // regex_match must consume the whole log, so a line written earlier would fail here.
  const std::regex expected(header + R"(\[Test\] first)" + header + header + "a\r\nb\x01\xff");
  const std::string log = ReadLog();
  EXPECT_TRUE(std::regex_match(log, expected)) << log;
  EXPECT_EQ(log.substr(0, 2), "\r\n");
}

TEST(LogFileTest, WideTextIsStoredAsGbk) {
  struct Case {
    const wchar_t* wide;
    std::string gbk;
  };
  const Case cases[] = {
      {L"澜启股票", "\xc0\xbd\xc6\xf4\xb9\xc9\xc6\xb1"},
      {L"[DownloadFile] ok", "[DownloadFile] ok"},
      {L"\x0e01x", "?x"},  // not in code page 936: its default character
      {L"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToGbk(c.wide), c.gbk);
    const std::string before = ReadLog();
    // The wstring argument selects the wide overload, which converts; the narrow overload stores
    // its bytes unchanged.
    CPublicFunction::WriteLog(std::wstring(c.wide));
    const std::string after = ReadLog();
    // Empty text still adds a header, so the file grows in every case and the substr below starts
    // inside the string.
    ASSERT_GT(after.size(), before.size());
    const std::string line = after.substr(before.size());
    // The header ends with its only tab, so what follows the first tab is the text alone; for the
    // empty case nothing is left.
    EXPECT_EQ(line.substr(line.find('\t') + 1), c.gbk);
  }
  EXPECT_EQ(WideToGbk(nullptr), "");
}

// log holds nothing but the lines "[<tag>] t<thread> line <n>", every thread's
// lines 0 .. lines-1 once and in order.
void ExpectEveryLineOnce(const std::string& log, const std::string& tag, int threads, int lines) {
  // [^\r]* cannot run into the next line, because each header begins with CR. The tag goes into
  // the pattern unescaped, so it must not hold regex characters.
  const std::regex line("\r\n[^\r]*\t\\[" + tag + R"(\] t(\d+) line (\d+))");
  std::vector<std::vector<int>> seen(threads);
  std::size_t consumed = 0;
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    // Each match has to begin where the previous one ended. If the first line is 80 bytes long,
    // the second must be found at 80; a torn or overwritten line leaves a gap and shows up here.
    EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << "garbage between lines";
    consumed = it->position() + it->length();
    seen[std::stoi((*it)[1])].push_back(std::stoi((*it)[2]));
  }
  // Catches leftover bytes after the last match, which the loop cannot see.
  EXPECT_EQ(consumed, log.size());
  for (int t = 0; t < threads; ++t) {
    // The size has to be right before seen[t][n] is indexed. On failure ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(lines)) << "thread " << t;
    // Numbers were collected in file order, so with the right count, seen[t][n] == n rules out
    // duplicates and swapped lines alike.
    for (int n = 0; n < lines; ++n) EXPECT_EQ(seen[t][n], n);
  }
}

TEST(LogFileTest, ConcurrentWritersLoseNoLine) {
  const std::string before = ReadLog();
  constexpr int kThreads = 6;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        CPublicFunction::WriteLog("[Concurrent] t" + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  for (auto& th : threads) th.join();

  // Earlier tests left lines in the log, so only the part after the snapshot is checked: 6 * 500 =
  // 3000 lines.
  ExpectEveryLineOnce(ReadLog().substr(before.size()), "Concurrent", kThreads, kLines);
}

TEST(LogFileTest, CachedPathsAreTheSameObjectFromEveryThread) {
  std::vector<const std::wstring*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes its own element and all are joined before the reads, so no lock is
    // needed. Addresses are compared, not text, so a string built per thread would fail.
    threads.emplace_back([&seen, i] { seen[i] = &GetLogFilePath(); });
  }
  for (auto& th : threads) th.join();
  for (const auto* p : seen) EXPECT_EQ(p, &GetLogFilePath());
}

TEST(LogFileTest, LockedFileLosesTheLineSilently) {
  CPublicFunction::WriteLog(std::string("[Test] before lock"));
  const std::string before = ReadLog();
  {
    // Another program holds the file without write sharing.
    sys::UniqueHandle lock(::CreateFileW(GetLogFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    // The open handle shares reading only, so the log cannot be opened for writing. The line is
    // dropped, yet the call still returns nonzero.
    EXPECT_NE(CPublicFunction::WriteLog(std::string("[Test] lost")), 0);
  }
  // The lock is closed by now, and the lost line is not made up for later.
  EXPECT_EQ(ReadLog(), before);
  CPublicFunction::WriteLog(std::string("[Test] after lock"));
  EXPECT_NE(ReadLog().find("[Test] after lock"), std::string::npos);
}

TEST(LogFileTest, EnsureDirectoryExistsCreatesChainUpToLastBackslash) {
  testing_support::WinTempDir temp;
  EXPECT_NE(EnsureDirectoryExists(temp.Child(L"a\\b\\file.txt")), 0);
  EXPECT_TRUE(testing_support::PathExists(temp.Child(L"a\\b")));
  EXPECT_FALSE(testing_support::PathExists(temp.Child(L"a\\b\\file.txt")));
  EXPECT_NE(EnsureDirectoryExists(temp.Child(L"c\\d\\")), 0);
  EXPECT_TRUE(testing_support::PathExists(temp.Child(L"c\\d")));
}

// Lines of many threads, while they also create folders, in a process whose
// log folder does not exist yet: every folder is made and no line is lost.
// The probe's roaming application data is moved to a fresh folder for as long
// as it runs (the test runs alone: see tests/sys/CMakeLists.txt).
TEST(LogFileTest, FreshLogFolderWithManyThreadsCreatingFoldersLosesNothing) {
  constexpr int kThreads = 8;
  constexpr int kLines = 40;
  testing_support::WinTempDir appData;
  testing_support::WinTempDir folders;
  const std::wstring logName = L"lograce";
  {
    testing_support::ScopedRegistryValue roaming(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", L"AppData");
    roaming.SetString(appData.path());
    // A new process is needed because this one already fixed its own log path in SetUp.
    EXPECT_EQ(testing_support::RunProgram(testing_support::FixturePath(L"lanqi_log_race_probe.exe"),
                                          logName + L" \"" + folders.path() + L"\" " + std::to_wstring(kThreads) + L" " +
                                              std::to_wstring(kLines)),
              0)
        << "calls that reported failure";
  }

  const std::wstring logFolder = appData.Child(L"LanQi_lite\\logs\\misc");
  WIN32_FIND_DATAW found;
  // The probe puts its own date in the name, so a wildcard finds the file whatever the day. found
  // is filled only on success, hence the ASSERT before cFileName is used.
  const sys::UniqueFindHandle find(::FindFirstFileW((logFolder + L"\\" + logName + L"_*.log").c_str(), &found));
  ASSERT_TRUE(find) << "no log file in the fresh folder";
  std::string log;
  ASSERT_TRUE(ReadWholeFile(logFolder + L"\\" + found.cFileName, log));

  ExpectEveryLineOnce(log, "LogRace", kThreads, kLines);
  for (int t = 0; t < kThreads; ++t) {
    for (int n = 0; n < kLines; ++n) {
      const std::wstring number = std::to_wstring(n);
      EXPECT_TRUE(::PathIsDirectoryW(folders.Child(L"t" + std::to_wstring(t) + L"\\n" + number + L"\\deep").c_str()));
      EXPECT_FALSE(testing_support::PathExists(
          folders.Child(L"t" + std::to_wstring(t) + L"\\n" + number + L"\\deep\\file.bin")));
      // This path has no thread number, so one chain per n is expected, however many threads ask
      // for it.
      EXPECT_TRUE(::PathIsDirectoryW(folders.Child(L"shared\\n" + number + L"\\x").c_str()));
    }
  }
}

// Reads count bytes at offset of the log file.
std::string ReadLogAt(std::uint64_t offset, DWORD count) {
  const sys::UniqueHandle file(::CreateFileW(GetLogFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes(count, '\0');
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD got = 0;
  if (!file || !::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) ||
      !::ReadFile(file.get(), bytes.data(), count, &got, nullptr)) {
    return std::string();
  }
  // ReadFile stops at the end of the file, so asking for 4096 bytes at the old end returns just
  // the appended line.
  bytes.resize(got);
  return bytes;
}

std::uint64_t LogSize() {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!::GetFileAttributesExW(GetLogFilePath().c_str(), GetFileExInfoStandard, &data)) return 0;
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. A
  // size of 4 GiB + 16 arrives as high 1 and low 16.
  return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Kept last: the log is made sparse and 4 GiB long, and truncated again at
// the end. A line goes after the true end, not over the low 32 bits of it.
TEST(LogFileTest, LogPast4GiBIsAppendedAtItsTrueEnd) {
  constexpr std::uint64_t k4GiB = 0x100000000ULL;
  struct Truncate {
    ~Truncate() {
      const sys::UniqueHandle file(::CreateFileW(GetLogFilePath().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      // A freshly opened handle stands at offset 0, so this cuts the file to nothing. As a
      // destructor it also runs when an ASSERT leaves the test early.
      if (file) ::SetEndOfFile(file.get());
    }
  };
  // The low 32 bits of these sizes are 16, 0xFFFFFFFC and 1. A writer that kept only those would
  // land far before the end, and in the second case the line also crosses the 8 GiB mark, where
  // the low half wraps to 0.
  for (const std::uint64_t size : {k4GiB + 16, k4GiB * 2 - 4, k4GiB * 2 + 1}) {
    SCOPED_TRACE(size);
    const Truncate truncate;
    {
      const sys::UniqueHandle file(::CreateFileW(GetLogFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(file);
      DWORD returned = 0;
      ::DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
      ASSERT_TRUE(::WriteFile(file.get(), "head", 4, &returned, nullptr));
      LARGE_INTEGER end;
      end.QuadPart = static_cast<LONGLONG>(size);
      ASSERT_TRUE(::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
      // Moving the pointer past the end does not lengthen the file; this call does.
      ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    // The handle above shares nothing, so it had to be closed by the block before WriteLog could
    // open the file.
    ASSERT_EQ(LogSize(), size);
    CPublicFunction::WriteLog(std::string("[Test] past 4 GiB"));
    const std::string tail = ReadLogAt(size, 4096);
    EXPECT_EQ(tail.substr(0, 2), "\r\n");
    EXPECT_EQ(tail.substr(tail.find('\t') + 1), "[Test] past 4 GiB");
    EXPECT_EQ(LogSize(), size + tail.size());
    EXPECT_EQ(ReadLogAt(0, 4), "head");
    // Offset 16 is where the first size would wrap to, and offset 1, for the third, lies inside
    // "head"; both places must be untouched.
    EXPECT_EQ(ReadLogAt(16, 4), std::string(4, '\0'));
  }
}

}  // namespace
