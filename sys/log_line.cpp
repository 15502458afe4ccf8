/*
 * Builds the prefix of a log line and the name of a day's log file purely from the values passed
 * in, reading no clock and touching no disk.
 */
#include "sys/log_line.h"

#include <cstdio>
#include <cwchar>

namespace sys {

std::string FormatLogHeader(const LogTime& t, std::int32_t qvPid, std::uint32_t threadId,
                            std::int32_t mainPid) {
  char buffer[160];
  // Thread ids go through the signed format like the other two fields.
  const int n = std::snprintf(buffer, sizeof(buffer),
                              "\r\n%04d/%02d/%02d %0d:%0d:%02d qv_pid[%ld] thread_id[%ld] main_pid[%ld]\t",
                              t.year, t.month, t.day, t.hour, t.minute, t.second,
                              static_cast<long>(qvPid), static_cast<long>(static_cast<std::int32_t>(threadId)),
                              static_cast<long>(mainPid));
  if (n < 0) return std::string();
  // snprintf returns the length it wanted, not what it stored: for 200 in this buffer of 160, the
  // first 159 characters are kept.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof(buffer) ? static_cast<std::size_t>(n)
                                                                           : sizeof(buffer) - 1);
}

std::wstring FormatLogFileName(const std::wstring& logName, const LogTime& date) {
  wchar_t suffix[32];
  std::swprintf(suffix, sizeof(suffix) / sizeof(suffix[0]), L"_%04d%02d%02d.log", date.year, date.month,
                date.day);
  // The leading backslash lets the caller append this straight to a folder without one.
  return L"\\" + logName + suffix;
}

}  // namespace sys
