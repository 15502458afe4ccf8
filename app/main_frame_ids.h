// Private window messages, menu command and timers of the main window, in one
// place. Plain numbers, so that the rules can name them without <windows.h>.
#pragma once

// Posted once by the preparation thread when update.cfg has arrived.
inline constexpr unsigned WM_PREPARE_DONE = 3025;
// Tray icon callback; lParam carries the mouse message.
inline constexpr unsigned WM_TRAY_NOTIFY = 2024;
// The tray menu's only command, "退出".
inline constexpr unsigned IDM_TRAY_EXIT = 2025;

// Progress display and package-thread supervision, every 500 ms.
inline constexpr unsigned TIMER_PROGRESS = 1000;
// Pictures of the progress page, every 2000 ms.
inline constexpr unsigned TIMER_CAROUSEL = 2000;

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
