// accessible-dump TITLE: what a screen reader reads of the window with that
// title (in this desktop), one line per entry in UTF-8; exit code 1 when no
// such window or no accessible object.
// accessible-dump TITLE --do NAME: the reader's default action on the first
// entry with that name; prints "hr=0x..." and exits 0 when it succeeded.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "sys/handles.h"
#include "tests/support/accessible_reader.h"

namespace {

void PrintLine(const std::wstring& line, std::FILE* to = stdout) {
  const std::wstring text = line + L"\n";
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), to);
}

int DoDefaultAction(HWND hwnd, const std::wstring& name) {
  const test::AccessibleReading reading = test::ReadAccessible(hwnd);
  sys::ComPtr<IAccessible> acc;
  ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), acc.put_void());
  for (const test::AccessibleEntry& entry : reading.entries) {
    if (entry.name != name || !acc) continue;
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = entry.id;
    const HRESULT hr = acc->accDoDefaultAction(child);
    std::printf("hr=0x%08lx\n", static_cast<unsigned long>(hr));
    return SUCCEEDED(hr) ? 0 : 1;
  }
  std::fputs("no entry with that name\n", stderr);
  return 1;
}

// What this process sees when the title is not found: its desktop and every
// top-level window on it, so that a failed wait says why.
BOOL CALLBACK PrintTopLevel(HWND hwnd, LPARAM) {
  wchar_t title[256] = L"";
  wchar_t cls[256] = L"";
  ::GetWindowTextW(hwnd, title, 256);
  ::GetClassNameW(hwnd, cls, 256);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t line[700];
  ::swprintf(line, 700, L"  window %p pid %lu %ls class \"%ls\" title \"%ls\"", static_cast<void*>(hwnd),
             static_cast<unsigned long>(pid), ::IsWindowVisible(hwnd) ? L"visible" : L"hidden", cls, title);
  PrintLine(line, stderr);
  return TRUE;
}

void PrintWhatIsSeen(const wchar_t* sought) {
  PrintLine(std::wstring(L"  sought \"") + sought + L"\"", stderr);
  wchar_t desktop[128] = L"?";
  ::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, desktop, sizeof desktop, nullptr);
  PrintLine(std::wstring(L"  desktop ") + desktop, stderr);
  ::EnumWindows(PrintTopLevel, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool act = argc == 4 && std::wstring(argv[2]) == L"--do";
  if (argc != 2 && !act) {
    std::fputs("usage: accessible-dump TITLE [--do NAME]\n", stderr);
    return 2;
  }
  const sys::ScopedCoInit com;
  const HWND hwnd = ::FindWindowW(nullptr, argv[1]);
  if (hwnd == nullptr) {
    std::fputs("no window with that title\n", stderr);
    PrintWhatIsSeen(argv[1]);
    return 1;
  }
  if (act) return DoDefaultAction(hwnd, argv[3]);
  const test::AccessibleReading reading = test::ReadAccessible(hwnd);
  if (reading.entries.empty()) {
    std::fprintf(stderr, "AccessibleObjectFromWindow failed: 0x%08lx\n", static_cast<unsigned long>(reading.hr));
    return 1;
  }
  for (const test::AccessibleEntry& entry : reading.entries) PrintLine(FormatEntry(entry));
  std::fflush(stdout);
  return 0;
}
