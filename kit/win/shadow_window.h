// The drop shadow of a skinned window: four layered strips around it (top,
// bottom, left, right) drawn with per-pixel alpha through
// UpdateLayeredWindow and kept in step with the window's position, size and
// visibility. Strips never overlap the window, so the window stays in view
// even where the screen stacks layered windows on top of everything.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kit/window_settings.h"
#include "kit/win/gdi_handles.h"

namespace kit {

class ShadowWindow {
 public:
  ShadowWindow() = default;
  ShadowWindow(const ShadowWindow&) = delete;
  ShadowWindow& operator=(const ShadowWindow&) = delete;

  // Creates the shadow for window with settings; nothing when they do not
  // ask for one.
  void Create(HWND window, const ShadowSettings& settings);
  // Follows the window; call after it moved, was resized, shown or hidden.
  void Update();
  // When the window goes.
  void Destroy();
  bool IsCreated() const { return strips_[0].valid(); }
  HWND GetStrip(int i) const { return strips_[static_cast<std::size_t>(i)].get(); }

 private:
  HWND window_ = nullptr;
  ShadowSettings settings_;
  std::array<UniqueWindow, 4> strips_;
  SIZE drawnFor_{};  // the window size the strips were drawn for
};

// Alpha (0..255) of a shadow of size around a w × h window, row by row over
// (w + 2 size) × (h + 2 size): darkness next to the window, fading outwards;
// sharpness 255 keeps the fade linear, lower values soften it.
std::vector<std::uint8_t> ShadowAlpha(int w, int h, const ShadowSettings& settings);

}  // namespace kit
