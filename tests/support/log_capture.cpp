/*
 * Lets a test see what was logged since a given moment. OwnLogFile gives the process its own log
 * name and deletes the file afterwards; LogCapture notes the log's size when made and later parses
 * only the bytes after it. The searches go through WideMessages, which rereads the file on each
 * call, so messages logged between two calls are seen by the second.
 */
#include "tests/support/log_capture.h"

#include <windows.h>

#include "sys/log_file.h"
#include "tests/support/win_temp_dir.h"

namespace testing_support {
namespace {

std::string ReadLog() {
  std::string bytes;
  ReadWholeFile(GetLogFilePath(), bytes);
  return bytes;
}

std::wstring FromGbk(const std::string& text) {
  if (text.empty()) return std::wstring();
  // 936 is the GBK code page. The first call only measures, as a two-byte character becomes one
  // wchar_t.
  const int size = ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

// The process id keeps test processes that run at the same time from sharing a name.
void OwnLogFile::SetUp() { g_logName = name_ + std::to_wstring(::GetCurrentProcessId()); }

void OwnLogFile::TearDown() { ::DeleteFileW(GetLogFilePath().c_str()); }

LogCapture::LogCapture() : start_(ReadLog().size()) {}

std::vector<std::string> LogCapture::Messages() const {
  // The log must not shrink while a capture is in use: substr throws std::out_of_range if start_
  // lies past the end.
  const std::string text = ReadLog().substr(start_);
  // Each line is "\r\n" + header + TAB + message; messages may hold CR LF themselves,
  // so a line starts only where CR LF is followed by a header's date.
  std::vector<std::string> messages;
  std::size_t pos = 0;
  // Searching bytes is sound in GBK, whose second bytes start at 0x40 and so are never CR, LF or
  // TAB.
  while ((pos = text.find("\r\n", pos)) != std::string::npos) {
    const std::size_t tab = text.find('\t', pos);
    if (tab == std::string::npos) break;
    std::size_t next = tab;
    for (;;) {
      next = text.find("\r\n", next + 1);
      if (next == std::string::npos || text.compare(next + 2, 1, "2") == 0) break;  // years 2xxx
    }
    // With the tab at 8 and the next line's CR LF at 11, the message is the 2 bytes at 9 and 10.
    messages.push_back(text.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    // Stays on the CR LF, which the outer search must find again as the start of the next line.
    pos = next == std::string::npos ? text.size() : next;
  }
  return messages;
}

std::vector<std::wstring> LogCapture::WideMessages() const {
  std::vector<std::wstring> wide;
  for (const auto& m : Messages()) wide.push_back(FromGbk(m));
  return wide;
}

bool LogCapture::Has(const std::wstring& text) const { return IndexOf(text) >= 0; }

bool LogCapture::HasPart(const std::wstring& text) const {
  for (const auto& m : WideMessages()) {
    if (m.find(text) != std::wstring::npos) return true;
  }
  return false;
}

// Position of the first message equal to the whole text, counted from 0 at the capture's start, so
// tests can compare order; -1 when there is none.
int LogCapture::IndexOf(const std::wstring& text) const {
  const auto messages = WideMessages();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (messages[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace testing_support
