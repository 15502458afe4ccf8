// Time from raising a message box to the end of its first paint: our
// ShowMsgBox against the system's MessageBoxW, alternating in one run.
//   msgbox-bench [ROUNDS]
// Each box is watched from its creation (a CBT hook subclasses it) and is
// closed as soon as its first WM_PAINT has returned. Prints one line per
// kind: median, minimum and maximum in milliseconds.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "kit/win/skin_archive.h"
#include "msgbox/msgbox_wnd.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
  HWND box = nullptr;
  WNDPROC original = nullptr;
  Clock::time_point start;
  double firstPaintMs = -1;
  bool system = false;  // MessageBoxW's dialog: closed with IDOK
};
Watch g_watch;
HHOOK g_hook = nullptr;

LRESULT CALLBACK WatchedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallWindowProcW(g_watch.original, hwnd, message, wParam, lParam);
  if (message == WM_PAINT && hwnd == g_watch.box && g_watch.firstPaintMs < 0) {
    g_watch.firstPaintMs = std::chrono::duration<double, std::milli>(Clock::now() - g_watch.start).count();
    if (g_watch.system) ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    else ::PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return result;
}

// Subclasses the first top-level window created while a box is raised.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_watch.box == nullptr) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    if ((create->lpcs->style & WS_CHILD) == 0) {
      g_watch.box = reinterpret_cast<HWND>(wParam);
      g_watch.original = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(g_watch.box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedProc)));
    }
  }
  return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

double RaiseOne(bool system, const kit::Skin& skin) {
  g_watch = Watch{};
  g_watch.system = system;
  g_watch.start = Clock::now();
  const wchar_t* text = L"安装包下载失败，请检查网络连接后重试。";
  if (system) ::MessageBoxW(nullptr, text, L"澜启股票 安装", MB_OKCANCEL | MB_ICONWARNING);
  else ShowMsgBox(nullptr, text, 1, skin);
  // Our box's posted WM_CLOSE (or nothing) still waits: let it run.
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  return g_watch.firstPaintMs;
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-28s median %7.2f ms  min %7.2f ms  max %7.2f ms  (%zu boxes)\n", what, ms[ms.size() / 2], ms.front(),
              ms.back(), ms.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 20;
  ::CoInitialize(nullptr);
  // Read once, as the installer does: the boxes time their own work only.
  const kit::Skin skin = kit::LoadSkin(::GetModuleHandleW(nullptr));
  g_hook = ::SetWindowsHookExW(WH_CBT, &CbtHook, nullptr, ::GetCurrentThreadId());
  // One of each first: the first box of a kind loads its DLLs.
  const double firstOurs = RaiseOne(false, skin);
  const double firstSystem = RaiseOne(true, skin);
  std::vector<double> ours, system;
  for (int i = 0; i < rounds; ++i) {
    ours.push_back(RaiseOne(false, skin));
    system.push_back(RaiseOne(true, skin));
  }
  ::UnhookWindowsHookEx(g_hook);
  std::printf("first ShowMsgBox              %7.2f ms\n", firstOurs);
  std::printf("first MessageBoxW             %7.2f ms\n", firstSystem);
  Report("ShowMsgBox to first paint", ours);
  Report("MessageBoxW to first paint", system);
  std::sort(ours.begin(), ours.end());
  std::sort(system.begin(), system.end());
  std::printf("ratio of medians              %7.2f\n", ours[ours.size() / 2] / system[system.size() / 2]);
  ::CoUninitialize();
  return 0;
}
