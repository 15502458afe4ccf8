/*
 * Builds a window's content from a layout on WM_CREATE and then routes its messages. A message
 * with a handler here goes to that first, then to HandleCustomMessage, pm_ and the base class,
 * until one takes it; a handler passes it on by clearing handled. Settings held by pm_ stay in
 * layout units and are scaled at each use.
 */
#include "kit/win/frameless_window.h"

namespace kit {

namespace {

// The registered number lies outside the WM_USER and WM_APP ranges, so it cannot clash with
// messages a derived window defines there. It is known only at run time, which is why
// HandleMessage compares it under default and not as a case.
UINT ShadowFollowMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"kit.ShadowFollow");
  return message;
}

}  // namespace

FramelessWindow::FramelessWindow(const Skin& skin) : skin_(skin) {}
FramelessWindow::~FramelessWindow() = default;

std::unique_ptr<Control> FramelessWindow::CreateControl(std::wstring_view) { return nullptr; }

void FramelessWindow::ResizeLayout(Size size) {
  const Size pixels = pm_.GetScale().ToPixels(size);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, pixels.cx, pixels.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FramelessWindow::ResizeLayoutOnScreen(Size size) {
  const Size pixels = pm_.GetScale().ToPixels(size);
  ResizeOnScreen(pixels.cx, pixels.cy);
}

void FramelessWindow::BuildWindow() {
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  pm_.Init(hwnd_);
  pm_.SetSkin(&skin_.Files());
  DialogBuilder builder(skin_.Files());
  BuildResult built = builder.Build(GetSkinFile(), this);
  if (built.ok()) {
    // Both steps are skipped when the build fails; the code below then works from the settings pm_
    // already holds.
    pm_.ApplySettings(built.settings);
    pm_.AttachDialog(std::move(built.root));
  }
  // The caption is gone from the style: the frame is computed anew.
  const Size size = pm_.GetScale().ToPixels(pm_.Settings().size);
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  // Without a usable size the window keeps its present one, but the frame is still recomputed.
  if (size.cx <= 0 || size.cy <= 0) flags |= SWP_NOSIZE;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, flags);
  shadow_.Create(hwnd_, ShadowInPixels());
  if (shadow_.IsCreated()) ::PostMessageW(hwnd_, ShadowFollowMessage(), 0, 0);
}

LRESULT FramelessWindow::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  // InitWindow comes second because the controls it may look up exist only once the tree is
  // attached.
  BuildWindow();
  InitWindow();
  handled = TRUE;
  return 0;
}

LRESULT FramelessWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL handled = TRUE;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: result = OnCreate(message, wParam, lParam, handled); break;
    case WM_CLOSE: result = OnClose(message, wParam, lParam, handled); break;
    case WM_DESTROY: result = OnDestroy(message, wParam, lParam, handled); break;
    case WM_NCACTIVATE: result = OnNcActivate(message, wParam, lParam, handled); break;
    case WM_NCCALCSIZE: result = OnNcCalcSize(message, wParam, lParam, handled); break;
    case WM_NCPAINT: result = OnNcPaint(message, wParam, lParam, handled); break;
    case WM_NCHITTEST: result = OnNcHitTest(message, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: result = OnGetMinMaxInfo(message, wParam, lParam, handled); break;
    case WM_SIZE: result = OnSize(message, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: result = OnSysCommand(message, wParam, lParam, handled); break;
    case WM_DPICHANGED:
      // The manager takes the new scale and moves the window; the shadow is
      // drawn anew at its new width.
      pm_.MessageHandler(message, wParam, lParam, result);
      shadow_.Destroy();
      shadow_.Create(hwnd_, ShadowInPixels());
      break;
    case WM_WINDOWPOSCHANGED:
    case WM_SHOWWINDOW:
      // Passed on because the default procedure turns WM_WINDOWPOSCHANGED into WM_SIZE and
      // WM_MOVE; if it were taken here, OnSize would miss those changes.
      handled = FALSE;
      // The move, restacking or showing of the window may still be under
      // way: the shadow follows once it is done.
      if (shadow_.IsCreated()) ::PostMessageW(hwnd_, ShadowFollowMessage(), 0, 0);
      break;
    default:
      handled = FALSE;
      if (message == ShadowFollowMessage()) {
        shadow_.Update();
        handled = TRUE;
      }
      break;
  }
  if (handled) return result;
  // Set again, so an override of HandleCustomMessage that leaves the flag alone takes the message.
  handled = TRUE;
  result = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return result;
  if (pm_.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT FramelessWindow::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT FramelessWindow::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;  // the default procedure destroys the window
  return 0;
}

LRESULT FramelessWindow::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  shadow_.Destroy();
  handled = FALSE;
  return 0;
}

LRESULT FramelessWindow::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  // handled stays TRUE, so neither HandleCustomMessage nor pm_ sees the command.
  return DefaultProc(message, wParam, lParam);
}

LRESULT FramelessWindow::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) { return pm_.NonClientHitTest(lParam); }

LRESULT FramelessWindow::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  // The default procedure would paint a caption here, so it gets the message only while the window
  // is minimised.
  if (::IsIconic(hwnd_)) handled = FALSE;
  return wParam == 0 ? TRUE : FALSE;
}

// The whole window is client area, and nothing of a frame is painted.
LRESULT FramelessWindow::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
LRESULT FramelessWindow::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT FramelessWindow::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &info);
  auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
  // The position is relative to the monitor, not the desktop. On a 1920 × 1080 monitor with a 40
  // pixel taskbar at the top it is (0, 40) and the size 1920 × 1040, so a maximised window leaves
  // the taskbar visible.
  mmi->ptMaxPosition = POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
  mmi->ptMaxSize = POINT{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
  const Scale& scale = pm_.GetScale();
  const Size min = scale.ToPixels(pm_.Settings().mininfo);
  // A limit of zero or less leaves the value Windows filled in.
  if (min.cx > 0) mmi->ptMinTrackSize.x = min.cx;
  if (min.cy > 0) mmi->ptMinTrackSize.y = min.cy;
  const Size max = scale.ToPixels(pm_.Settings().maxinfo);
  if (max.cx > 0) mmi->ptMaxTrackSize.x = max.cx;
  if (max.cy > 0) mmi->ptMaxTrackSize.y = max.cy;
  handled = TRUE;
  return 0;
}

LRESULT FramelessWindow::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  const Size round = pm_.GetScale().ToPixels(pm_.Settings().roundcorner);
  // A window region does not grow with the window, so it is set anew at each size.
  if (wParam != SIZE_MINIMIZED) SetRoundCornerRegion(hwnd_, round.cx, round.cy);
  handled = FALSE;
  return 0;
}

ShadowSettings FramelessWindow::ShadowInPixels() const {
  // A copy is scaled and the stored size stays in units, so scales never compound: 10 gives 15 at
  // 1.5 and later 20 at 2, not 30.
  ShadowSettings shadow = pm_.Settings().shadow;
  shadow.size = pm_.GetScale().ToPixels(shadow.size);
  return shadow;
}

}  // namespace kit
