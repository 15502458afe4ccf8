// Every window timer id of the installer in one list, so that no two collide:
// a WM_TIMER the main window takes as its own must never be a control's.
#pragma once

#include <cstdint>

// The main window's own timers (handled by the window, not by a control).
// Progress display and package-thread supervision, every 500 ms.
inline constexpr unsigned TIMER_PROGRESS = 1000;
// Pictures of the progress page, every 2000 ms.
inline constexpr unsigned TIMER_CAROUSEL = 2000;

namespace kit {

// The controls' timers: the input router hands out window timer ids from here
// upward, one per SetTimer, whatever id the control asked for.
inline constexpr std::uintptr_t kFirstControlTimer = 0x1000;

static_assert(kFirstControlTimer > TIMER_PROGRESS && kFirstControlTimer > TIMER_CAROUSEL,
              "the controls' timer ids start above the window's own");

}  // namespace kit
