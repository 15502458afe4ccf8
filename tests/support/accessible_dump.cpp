// accessible-dump TITLE: what a screen reader reads of the window with that
// title (in this desktop), one line per entry in UTF-8; exit code 1 when no
// such window or no accessible object.
#include <windows.h>

#include <cstdio>
#include <string>

#include "sys/handles.h"
#include "tests/support/accessible_reader.h"

namespace {

void PrintLine(const std::wstring& line) {
  const std::wstring text = line + L"\n";
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: accessible-dump TITLE\n", stderr);
    return 2;
  }
  const sys::ScopedCoInit com;
  const HWND hwnd = ::FindWindowW(nullptr, argv[1]);
  if (hwnd == nullptr) {
    std::fputs("no window with that title\n", stderr);
    return 1;
  }
  const test::AccessibleReading reading = test::ReadAccessible(hwnd);
  if (reading.entries.empty()) {
    std::fprintf(stderr, "AccessibleObjectFromWindow failed: 0x%08lx\n", static_cast<unsigned long>(reading.hr));
    return 1;
  }
  for (const test::AccessibleEntry& entry : reading.entries) PrintLine(FormatEntry(entry));
  std::fflush(stdout);
  return 0;
}
