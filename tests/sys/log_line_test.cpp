/*
 * Pins the exact text of the log line header and of the log file name. Times and ids are passed in
 * as values, so the results depend on no clock or process.
 */
#include "sys/log_line.h"

#include <gtest/gtest.h>

namespace {

struct HeaderCase {
  sys::LogTime time;
  std::int32_t qvPid;
  std::uint32_t threadId;
  std::int32_t mainPid;
  const char* expected;
};

// The year is padded to four digits, month and day to two: 999, 1, 9 becomes 0999/01/09.
TEST(LogLineTest, HeaderLayout) {
  const HeaderCase cases[] = {
      // Hour and minute carry no leading zero; seconds do.
      {{2024, 2, 3, 9, 5, 7}, 0, 4321, 0, "\r\n2024/02/03 9:5:07 qv_pid[0] thread_id[4321] main_pid[0]\t"},
      {{2024, 12, 31, 23, 59, 59}, 0, 1, 0, "\r\n2024/12/31 23:59:59 qv_pid[0] thread_id[1] main_pid[0]\t"},
      {{2024, 1, 1, 0, 0, 0}, 0, 0, 0, "\r\n2024/01/01 0:0:00 qv_pid[0] thread_id[0] main_pid[0]\t"},
      {{999, 1, 9, 10, 10, 10}, -1, 7, 12, "\r\n0999/01/09 10:10:10 qv_pid[-1] thread_id[7] main_pid[12]\t"},
      // Ids past 2^31 print through the signed format, as a 32-bit long would.
      {{2024, 5, 6, 7, 8, 9}, 0, 0x80000000u, 0,
       "\r\n2024/05/06 7:8:09 qv_pid[0] thread_id[-2147483648] main_pid[0]\t"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::FormatLogHeader(c.time, c.qvPid, c.threadId, c.mainPid), c.expected) << c.expected;
  }
}

TEST(LogLineTest, FileNameFromNameAndDate) {
  // Only the date part counts; 23:59 leaves no trace. The leading backslash lets the name follow a
  // folder written without one.
  EXPECT_EQ(sys::FormatLogFileName(L"install", {2024, 1, 31, 23, 59, 0}), L"\\install_20240131.log");
  EXPECT_EQ(sys::FormatLogFileName(L"unknown", {2025, 11, 2, 0, 0, 0}), L"\\unknown_20251102.log");
  // An empty name is not replaced and keeps its underscore.
  EXPECT_EQ(sys::FormatLogFileName(L"", {2025, 11, 2, 0, 0, 0}), L"\\_20251102.log");
}

}  // namespace
