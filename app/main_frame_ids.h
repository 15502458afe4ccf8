// Private window messages, menu command and timers of the main window, in one
// place. Plain numbers, so that the rules can name them without <windows.h>.
#pragma once

// TIMER_PROGRESS and TIMER_CAROUSEL live with the controls' timer ids.
#include "kit/timer_ids.h"

// Posted once by the preparation thread when update.cfg has arrived.
inline constexpr unsigned WM_PREPARE_DONE = 3025;
// Tray icon callback; lParam carries the mouse message.
inline constexpr unsigned WM_TRAY_NOTIFY = 2024;
// The tray menu's only command, "退出".
inline constexpr unsigned IDM_TRAY_EXIT = 2025;

namespace app {

inline constexpr unsigned kTimerProgressMs = 500;
inline constexpr unsigned kTimerCarouselMs = 2000;

// A worker thread gets this long to end at shutdown.
inline constexpr unsigned kThreadStopWaitMs = 2000;

// The window: 550 x 375 collapsed, 550 x 485 with the options area.
inline constexpr int kWindowWidth = 550;
inline constexpr int kWindowHeightCollapsed = 375;
inline constexpr int kWindowHeightExpanded = 485;

// The executable's icon resource, also the tray icon.
inline constexpr int kIconResourceId = 108;

}  // namespace app
