#include "kit/win/dpi.h"

#include "kit/win/gdi_handles.h"

namespace kit {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

int SystemDpi() {
  const ScreenDc screen;
  if (screen.get() == nullptr) return 96;
  const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int WindowDpi(HWND hwnd) {
  // Looked up at run time: Windows 7 and 8 do not have it.
  static const auto forWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (forWindow != nullptr && hwnd != nullptr) {
    const UINT dpi = forWindow(hwnd);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

}  // namespace kit
