/*
 * Computes a soft shadow as one alpha map around a window's rectangle and shows it through four
 * click-through popup windows. Create makes the strips and calls Update, which places them and,
 * when the size has changed, has ShadowAlpha build the map and DrawStrip cut each strip's piece
 * out of it. The size last drawn is remembered, so a mere move only repositions the strips.
 */
#include "kit/win/shadow_window.h"

#include <algorithm>
#include <cmath>

#include "kit/win/dib.h"
#include "sys/handles.h"

namespace kit {
namespace {

constexpr wchar_t kShadowClass[] = L"kit.ShadowWindow";

bool RegisterShadowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kShadowClass;
  // The class outlives a single shadow, so finding it already registered counts as success.
  return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Draws the part src of the shadow (alpha of the whole, total wide) into a
// layered strip at screen position at.
bool DrawStrip(HWND strip, const std::vector<std::uint8_t>& alpha, int totalWidth, const RECT& src, POINT at,
               Argb colour) {
  SIZE size{src.right - src.left, src.bottom - src.top};
  if (size.cx <= 0 || size.cy <= 0) return false;
  void* bits = nullptr;
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  sys::UniqueGdiObject bitmap = CreateDib32(size.cx, size.cy, &bits);
  if (!dc || !bitmap || bits == nullptr) return false;
  const unsigned r = (colour >> 16) & 0xff;
  const unsigned g = (colour >> 8) & 0xff;
  const unsigned b = colour & 0xff;
  auto* px = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      // The map covers the whole shadow, so the strip's own x and y are shifted by src and rows
      // are totalWidth apart.
      const unsigned a = alpha[static_cast<std::size_t>(src.top + y) * totalWidth + src.left + x];
      std::uint8_t* p = px + (static_cast<std::size_t>(y) * size.cx + x) * 4;
      // For example, a channel of 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
      p[0] = static_cast<std::uint8_t>(b * a / 255);  // premultiplied, as UpdateLayeredWindow wants
      p[1] = static_cast<std::uint8_t>(g * a / 255);
      p[2] = static_cast<std::uint8_t>(r * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  }
  const ScopedSelect select(dc.get(), bitmap.get());
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // This call also gives the strip its size and position; the strips are created 0 by 0, and
  // Update's SetWindowPos leaves the size alone.
  return ::UpdateLayeredWindow(strip, nullptr, &at, &size, dc.get(), &origin, 0, &blend, ULW_ALPHA) != FALSE;
}

}  // namespace

std::vector<std::uint8_t> ShadowAlpha(int w, int h, const ShadowSettings& s) {
  const int size = std::max(s.size, 0);
  const int tw = w + 2 * size;
  const int th = h + 2 * size;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(std::max(tw, 0)) * std::max(th, 0), 0);
  // The exponent runs from 1.0 at sharpness 255 to about 4.98 at 0; sharpness 127 gives 1 + 128 /
  // 64 = 3.
  const double exponent = 1.0 + (255 - std::clamp(s.sharpness, 0, 255)) / 64.0;
  const int darkness = std::clamp(s.darkness, 0, 255);
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      // Distance outside the window's rectangle, in pixels.
      const int dx = std::max({size - x, x - (size + w - 1), 0});
      // Zero inside the window's span. With w = 100 and size = 10 the window covers columns 10 to
      // 109, so column 0 is 10 away and column 115 is 6 away.
      const int dy = std::max({size - y, y - (size + h - 1), 0});
      const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      // Rounds the corners: with size 10, the pixel at (0, 0) is about 14.1 away, beyond 10.5, and
      // keeps alpha 0.
      if (d >= size + 0.5 && size > 0) continue;
      // The extra half pixel keeps the outermost ring from reaching zero. With size 10, darkness
      // 200 and sharpness 255, distance 0 gives 200, distance 5 gives 105 and distance 10 gives
      // 10.
      const double t = size > 0 ? std::clamp(1.0 - d / (size + 0.5), 0.0, 1.0) : 1.0;
      alpha[static_cast<std::size_t>(y) * tw + x] = static_cast<std::uint8_t>(darkness * std::pow(t, exponent) + 0.5);
    }
  }
  return alpha;
}

void ShadowWindow::Create(HWND window, const ShadowSettings& settings) {
  window_ = window;
  settings_ = settings;
  if (!settings.show || settings.size <= 0 || !RegisterShadowClass()) return;
  for (UniqueWindow& strip : strips_) {
    strip.reset(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                  kShadowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
    // All four strips or none: IsCreated looks at the first strip alone and Update relies on the
    // others existing.
    if (!strip) {
      Destroy();
      return;
    }
  }
  Update();
}

void ShadowWindow::Destroy() {
  for (UniqueWindow& strip : strips_) strip.reset();
}

void ShadowWindow::Update() {
  if (!IsCreated() || !::IsWindow(window_)) return;
  // The strips keep their pictures while hidden, and drawnFor_ is left as it is, so a window that
  // returns at the same size needs no redraw.
  if (!::IsWindowVisible(window_) || ::IsIconic(window_) || ::IsZoomed(window_)) {
    for (UniqueWindow& strip : strips_) ::ShowWindow(strip.get(), SW_HIDE);
    return;
  }
  RECT rc{};
  ::GetWindowRect(window_, &rc);
  const int s = settings_.size;
  const int w = rc.right - rc.left;
  const int h = rc.bottom - rc.top;
  const int tw = w + 2 * s;
  // Pieces of the whole shadow, in its own coordinates: top and bottom take
  // the corners.
  const RECT parts[4] = {{0, 0, tw, s}, {0, s + h, tw, h + 2 * s}, {0, s, s, s + h}, {s + w, s, tw, s + h}};
  const bool redraw = tw != drawnFor_.cx || h + 2 * s != drawnFor_.cy;
  const std::vector<std::uint8_t> alpha = redraw ? ShadowAlpha(w, h, settings_) : std::vector<std::uint8_t>();
  for (int i = 0; i < 4; ++i) {
    const HWND strip = strips_[static_cast<std::size_t>(i)].get();
    const POINT at{rc.left - s + parts[i].left, rc.top - s + parts[i].top};
    // Leaving here skips the update of drawnFor_, so the next call still sees a changed size and
    // tries the drawing again.
    if (redraw && !DrawStrip(strip, alpha, tw, parts[i], at, settings_.colour)) return;
    if (!::IsWindowVisible(strip)) ::ShowWindow(strip, SW_SHOWNOACTIVATE);
    // Just below the window it belongs to.
    ::SetWindowPos(strip, window_, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // This is the outer size of the shadow, the window plus s on each side, matching the comparison
  // above.
  drawnFor_ = SIZE{tw, h + 2 * s};
}

}  // namespace kit
