// The display scale a window is shown at. The manifest declares per-monitor
// awareness, so Windows stretches nothing and the kit draws every pixel.
#pragma once

#include <windows.h>

#include "kit/scale.h"

namespace kit {

// The window's DPI: its monitor's where Windows tells it per window (10 from
// version 1607), otherwise the system's (7, 8 and 8.1 until WM_DPICHANGED).
int WindowDpi(HWND hwnd);

inline Scale WindowScale(HWND hwnd) { return ScaleForDpi(WindowDpi(hwnd)); }

}  // namespace kit
