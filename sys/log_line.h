// Text of the log file: line header and dated file name. No Windows API, so
// the exact bytes are tested on the host.
#pragma once

#include <cstdint>
#include <string>

namespace sys {

struct LogTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// "\r\n2024/02/03 9:5:07 qv_pid[0] thread_id[4321] main_pid[0]\t": the line
// break comes first, hour and minute carry no leading zero.
std::string FormatLogHeader(const LogTime& time, std::int32_t qvPid, std::uint32_t threadId,
                            std::int32_t mainPid);

// "\install_20240131.log" for log name "install".
std::wstring FormatLogFileName(const std::wstring& logName, const LogTime& date);

}  // namespace sys
