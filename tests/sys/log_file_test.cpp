#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "sys/handles.h"
#include "sys/log_file.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"
#include "sys/user_dirs.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::ReadWholeFile;

// The log name is fixed before the first line, as the entry point does.
class LogNameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_logName = L"logtest" + std::to_wstring(::GetCurrentProcessId());
    ::DeleteFileW(GetLogFilePath().c_str());
  }
  void TearDown() override { ::DeleteFileW(GetLogFilePath().c_str()); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LogNameEnvironment);

std::string ReadLog() {
  std::string bytes;
  ReadWholeFile(GetLogFilePath(), bytes);
  return bytes;
}

std::wstring Today() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  wchar_t text[16];
  swprintf(text, 16, L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

TEST(LogFileTest, PathUnderRoamingAppDataWithTodaysDate) {
  wchar_t appData[MAX_PATH] = {};
  ASSERT_TRUE(::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH));
  EXPECT_EQ(GetUserDataDir(), std::wstring(appData) + L"\\LanQi_lite\\");
  EXPECT_EQ(GetUpdateDir(), GetUserDataDir() + L"update\\");
  EXPECT_EQ(GetLogFilePath(), GetUserDataDir() + L"logs\\misc\\" + g_logName + L"_" + Today() + L".log");
}

// Runs first: the file does not exist yet, so it must start with CR LF.
TEST(LogFileTest, LinesAreAppendedByteExact) {
  ASSERT_NE(CPublicFunction::WriteLog(std::string("[Test] first")), 0);
  ASSERT_NE(CPublicFunction::WriteLog(std::string()), 0);
  ASSERT_NE(CPublicFunction::WriteLog(std::string("a\r\nb\x01\xff", 6)), 0);

  const std::string tid = std::to_string(::GetCurrentThreadId());
  const std::string header = R"(\r\n\d{4}/\d{2}/\d{2} \d{1,2}:\d{1,2}:\d{2} qv_pid\[0\] thread_id\[)" + tid +
                             R"(\] main_pid\[0\]\t)";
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
    CPublicFunction::WriteLog(std::wstring(c.wide));
    const std::string after = ReadLog();
    ASSERT_GT(after.size(), before.size());
    const std::string line = after.substr(before.size());
    EXPECT_EQ(line.substr(line.find('\t') + 1), c.gbk);
  }
  EXPECT_EQ(WideToGbk(nullptr), "");
}

TEST(LogFileTest, ConcurrentWritersLoseNoLine) {
  const std::string before = ReadLog();
  constexpr int kThreads = 6;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        CPublicFunction::WriteLog("[Concurrent] t" + std::to_string(t) + " line " + std::to_string(i) + " end");
      }
    });
  }
  for (auto& th : threads) th.join();

  const std::string added = ReadLog().substr(before.size());
  const std::regex line(R"(\r\n[^\r]*\t\[Concurrent\] t(\d) line (\d+) end)");
  std::vector<std::vector<int>> seen(kThreads);
  std::size_t consumed = 0;
  for (std::sregex_iterator it(added.begin(), added.end(), line), end; it != end; ++it) {
    EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << "garbage between lines";
    consumed = it->position() + it->length();
    seen[std::stoi((*it)[1])].push_back(std::stoi((*it)[2]));
  }
  EXPECT_EQ(consumed, added.size());
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kLines)) << "thread " << t;
    for (int i = 0; i < kLines; ++i) EXPECT_EQ(seen[t][i], i);  // each thread's lines in order
  }
}

TEST(LogFileTest, CachedPathsAreTheSameObjectFromEveryThread) {
  std::vector<const std::wstring*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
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
    EXPECT_NE(CPublicFunction::WriteLog(std::string("[Test] lost")), 0);
  }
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

}  // namespace
