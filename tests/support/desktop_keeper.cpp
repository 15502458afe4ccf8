// desktop-keeper: keeps Wine's desktop open while a test drives windows of
// several processes. Wine closes a desktop a second after its last user
// other than the desktop's own process has gone; a program that starts in
// that second stays on the closing desktop, and every program after it gets
// a new one, where FindWindow does not see the first one's windows. Windows
// never closes the desktop; under Wine this program holds it.
//   desktop-keeper          a hidden window with the title below, until its
//                           standard input ends (the caller's pipe closes)
//   desktop-keeper --check  exit 0 when that window is on this desktop
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "sys/handles.h"

namespace {

constexpr wchar_t kTitle[] = L"lanqi desktop keeper";

DWORD WINAPI WaitForInputEnd(void*) {
  char buffer[64];
  DWORD read = 0;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  while (::ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read != 0) {
  }
  ::ExitProcess(0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wcscmp(argv[1], L"--check") == 0) return ::FindWindowW(nullptr, kTitle) != nullptr ? 0 : 1;
  if (argc != 1) {
    std::fputs("usage: desktop-keeper [--check]\n", stderr);
    return 2;
  }
  const HWND window = ::CreateWindowExW(0, L"STATIC", kTitle, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "no window: %lu\n", ::GetLastError());
    return 1;
  }
  const sys::UniqueHandle watcher(::CreateThread(nullptr, 0, WaitForInputEnd, nullptr, 0, nullptr));
  if (!watcher) return 1;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}
