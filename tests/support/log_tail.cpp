/*
 * Remembers how long a log file was at one moment and later returns what was added past that
 * point, raw or split into messages. Text rereads the whole file on each call and Lines works on
 * its result, so both include lines written up to the call. The start offset stays fixed, so
 * repeated calls return the earlier additions again.
 */
#include "tests/support/log_tail.h"

#include <windows.h>

#include <ctime>

#include "sys/log_file.h"
#include "sys/log_line.h"
#include "sys/text_codec.h"
#include "sys/user_dirs.h"
#include "tests/support/win_temp_dir.h"

namespace testing_support {

void PrivateLogEnvironment::SetUp() {
  g_logName = prefix_ + std::to_wstring(::GetCurrentProcessId());
  ::DeleteFileW(GetLogFilePath().c_str());
}

void PrivateLogEnvironment::TearDown() { ::DeleteFileW(GetLogFilePath().c_str()); }

std::wstring LogFileOf(const std::wstring& logName) {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  sys::LogTime date;
  date.year = now.wYear;
  date.month = now.wMonth;
  date.day = now.wDay;
  return GetUserDataDir() + L"logs\\misc" + sys::FormatLogFileName(logName, date);
}

LogTail::LogTail() : LogTail(GetLogFilePath()) {}

LogTail::LogTail(const std::wstring& logFile) : file_(logFile) {
  std::string bytes;
  // A file that does not exist yet leaves the start at 0, so everything written to it later counts
  // as new.
  if (ReadWholeFile(file_, bytes)) start_ = bytes.size();
}

std::string LogTail::Text() const {
  std::string bytes;
  // A file now shorter than the start yields no text; substr would throw there.
  if (!ReadWholeFile(file_, bytes) || bytes.size() < start_) return std::string();
  return bytes.substr(start_);
}

namespace {

// True when a line header ("2024/02/03 ...") starts at pos.
bool HeaderAt(const std::string& text, std::size_t pos) {
  static const char kShape[] = "dddd/dd/dd ";
  if (text.size() < pos + sizeof(kShape) - 1) return false;
  for (std::size_t i = 0; i + 1 < sizeof(kShape); ++i) {
    const char c = text[pos + i];
    if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return false;
  }
  return true;
}

// The next line start after from: CR LF followed by a header. Messages may
// hold CR LF of their own.
std::size_t NextLineStart(const std::string& text, std::size_t from) {
  // A CR LF inside a message is passed over when no date follows it, and the search resumes after
  // it.
  for (std::size_t pos = text.find("\r\n", from); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) {
    if (HeaderAt(text, pos + 2)) return pos;
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> LogTail::Lines() const {
  // Each line is "\r\n<header>\t<message>"; the header holds no TAB.
  std::vector<std::string> lines;
  const std::string text = Text();
  std::size_t begin = NextLineStart(text, 0);
  while (begin != std::string::npos) {
    const std::size_t next = NextLineStart(text, begin + 2);
    // With begin 0 and next 30, the line is the 28 characters at indexes 2 to 29.
    const std::string line = text.substr(begin + 2, next == std::string::npos ? std::string::npos : next - begin - 2);
    const std::size_t tab = line.find('\t');
    lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    begin = next;
  }
  return lines;
}

std::string Gbk(const std::wstring& text) { return WideToGbk(text.c_str()); }

}  // namespace testing_support
