/*
 * Puts system error codes into messages, log lines and report codes, with SignedCode as the one
 * place that turns a code into digits.
 */
#include "app/formatted_texts.h"

#include "app/report_events.h"
#include "app/text_util.h"

namespace app {

namespace {

// Codes with the top bit set come out negative: 0x80070005 gives -2147024891.
std::string SignedCode(std::uint32_t lastError) { return std::to_string(static_cast<std::int32_t>(lastError)); }

std::wstring WithErrorCode(const wchar_t* text, std::uint32_t lastError) {
  // Closes the full-width bracket that text must leave open at its end.
  return text + WidenAscii(SignedCode(lastError)) + L"）";
}

}  // namespace

std::wstring CreateInstallDirErrorText(std::uint32_t lastError) {
  return WithErrorCode(L"无法创建目标目录，权限不足！（错误代码：", lastError);
}

std::wstring CreateUpdateDirErrorText(std::uint32_t lastError) {
  return WithErrorCode(L"安装目录下操作失败,权限不足,请确认后重试！（错误代码：", lastError);
}

std::string ExtractionFailureEvent(std::uint32_t lastError) {
  return lastError == 0 ? std::string(kEventExtractionFailed) : SignedCode(lastError);
}

std::string ExtractionFailureLog(std::uint32_t lastError) {
  return "UnZipSomeFileEX fail, errCode=" + SignedCode(lastError);
}

}  // namespace app
