// Messages, log lines and report codes that carry a system error code.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// "%d" of the code as GetLastError gives it (read as a signed number).
// "无法创建目标目录，权限不足！（错误代码：%d）"
std::wstring CreateInstallDirErrorText(std::uint32_t lastError);
// "安装目录下操作失败,权限不足,请确认后重试！（错误代码：%d）"
std::wstring CreateUpdateDirErrorText(std::uint32_t lastError);

// Report code of a failed extraction: "9003" for code 0, else the code.
std::string ExtractionFailureEvent(std::uint32_t lastError);
// "UnZipSomeFileEX fail, errCode=%d"
std::string ExtractionFailureLog(std::uint32_t lastError);
// The code used when the package unpacked but bin\lanqi.exe is missing
// (ERROR_FILE_NOT_FOUND).
inline constexpr std::uint32_t kClientMissingError = 2;

}  // namespace app
