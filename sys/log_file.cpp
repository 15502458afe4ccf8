#include "sys/log_file.h"

#include <ctime>
#include <mutex>
#include <stdexcept>

#include "sys/handles.h"
#include "sys/log_line.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/recoverable_mutex.h"
#include "sys/text_codec.h"
#include "sys/user_dirs.h"

std::wstring g_logName = L"unknown";
long g_qvPid = 0;
long g_mainPid = 0;

namespace {

sys::LogTime ToLogTime(std::time_t now) {
  std::tm local{};
  localtime_s(&local, &now);
  sys::LogTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

// Appends are serialised so two lines never land on the same file offset.
sys::RecoverableMutex& LogMutex() {
  static sys::RecoverableMutex mutex;
  return mutex;
}

// The log folder is in the user's profile: the file is reached through held
// folders and never through a link (sys/pinned_path.h).
void AppendLine(const sys::PinnedPath& pin, const std::string& header, const std::string& message) {
  const sys::UniqueHandle file = pin.OpenForWriting(FILE_SHARE_WRITE, false);
  if (!file) return;  // locked, denied or refused: the line is dropped
  // The true end, with all 64 bits of the size: a log past 4 GiB is appended
  // to, not overwritten from its low 32 bits.
  ::SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_END);
  DWORD written = 0;
  ::WriteFile(file.get(), header.data(), static_cast<DWORD>(header.size()), &written, nullptr);
  if (!message.empty()) {
    ::WriteFile(file.get(), message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
  }
}

}  // namespace

const std::wstring& GetLogFilePath() {
  static const std::wstring path =
      GetUserDataDir() + L"logs\\misc" + sys::FormatLogFileName(g_logName, ToLogTime(std::time(nullptr)));
  return path;
}

int CPublicFunction::WriteLog(const std::string& message) {
  const std::time_t now = std::time(nullptr);
  const std::wstring& path = GetLogFilePath();
  try {
    const std::string header = sys::FormatLogHeader(ToLogTime(now), g_qvPid, ::GetCurrentThreadId(), g_mainPid);
    std::lock_guard<sys::RecoverableMutex> lock(LogMutex());
    const sys::PinnedPath pin(path, true);
    AppendLine(pin, header, message);
    return pin.held() ? 1 : 0;
  } catch (...) {
    throw std::runtime_error("CPublicFunction::WriteLog error!");
  }
}

int CPublicFunction::WriteLog(const std::wstring& message) { return WriteLog(WideToGbk(message.c_str())); }
