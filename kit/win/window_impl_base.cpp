#include "kit/win/window_impl_base.h"

#include "kit/win/gdi_handles.h"
#include "kit/win/skin_archive.h"

namespace kit {

namespace {

UINT ShadowFollowMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"kit.ShadowFollow");
  return message;
}

}  // namespace

WindowImplBase::WindowImplBase() = default;
WindowImplBase::~WindowImplBase() = default;

void WindowImplBase::AddNotifyHandler(std::wstring type, std::wstring name,
                                      std::function<void(const Notification&)> handler) {
  m_map.push_back(MapEntry{std::move(type), std::move(name), std::move(handler)});
}

void WindowImplBase::Notify(const Notification& msg) {
  for (const MapEntry& entry : m_map) {
    if (entry.type != msg.type) continue;
    if (!entry.name.empty() && (msg.sender == nullptr || msg.sender->GetName() != entry.name)) continue;
    entry.handler(msg);
    return;
  }
}

bool WindowImplBase::PreMessage(const MSG&) { return false; }

std::unique_ptr<Control> WindowImplBase::CreateControl(std::wstring_view) { return nullptr; }

std::unique_ptr<SkinSource> WindowImplBase::OpenSkin() {
  if (GetResourceType() != ResourceKind::kZipResource) return nullptr;
  return LoadSkinArchive(GetResourceInstance(), L"ZIPRES", GetResourceID());
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  m_pm.Init(m_hWnd);
  m_skin = OpenSkin();
  if (m_skin) {
    m_pm.SetSkin(m_skin.get());
    DialogBuilder builder(*m_skin);
    BuildResult built = builder.Build(GetSkinFile(), this);
    if (built.ok()) {
      m_pm.ApplySettings(built.settings);
      m_pm.AttachDialog(std::move(built.root));
    }
  }
  const Size size = m_pm.GetScale().ToPixels(m_pm.Settings().size);
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  if (size.cx <= 0 || size.cy <= 0) flags |= SWP_NOSIZE;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, flags);
  m_pm.AddNotifier(this);
  m_pm.AddMessageFilter(this);
  m_shadow.Create(m_hWnd, ShadowInPixels());
  ::PostMessageW(m_hWnd, ShadowFollowMessage(), 0, 0);
  InitWindow();
  handled = TRUE;
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL handled = TRUE;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: result = OnCreate(message, wParam, lParam, handled); break;
    case WM_CLOSE: result = OnClose(message, wParam, lParam, handled); break;
    case WM_DESTROY: result = OnDestroy(message, wParam, lParam, handled); break;
    case WM_NCACTIVATE:
      if (::IsIconic(m_hWnd)) handled = FALSE;
      result = wParam == 0 ? TRUE : FALSE;
      break;
    case WM_NCCALCSIZE: result = 0; break;  // the whole window is client area
    case WM_NCPAINT: result = 0; break;
    case WM_NCHITTEST: result = OnNcHitTest(message, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: result = OnGetMinMaxInfo(message, wParam, lParam, handled); break;
    case WM_SIZE: result = OnSize(message, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: result = OnSysCommand(message, wParam, lParam, handled); break;
    case WM_DPICHANGED:
      // The manager takes the new scale and moves the window; the shadow is
      // drawn anew at its new width.
      m_pm.MessageHandler(message, wParam, lParam, result);
      m_shadow.Destroy();
      m_shadow.Create(m_hWnd, ShadowInPixels());
      break;
    case WM_WINDOWPOSCHANGED:
    case WM_SHOWWINDOW:
      handled = FALSE;
      // The move, restacking or showing of the window may still be under
      // way: the shadow follows once it is done.
      if (m_shadow.IsCreated()) ::PostMessageW(m_hWnd, ShadowFollowMessage(), 0, 0);
      break;
    default:
      handled = FALSE;
      if (message == ShadowFollowMessage()) {
        m_shadow.Update();
        handled = TRUE;
      }
      break;
  }
  if (handled) return result;
  handled = TRUE;
  result = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return result;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  return DefaultProc(message, wParam, lParam);
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;  // the default procedure destroys the window
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_shadow.Destroy();
  handled = FALSE;
  return 0;
}

ShadowSettings WindowImplBase::ShadowInPixels() const {
  ShadowSettings shadow = m_pm.Settings().shadow;
  shadow.size = m_pm.GetScale().ToPixels(shadow.size);
  return shadow;
}

void WindowImplBase::OnFinalMessage(HWND) {
  m_pm.RemoveNotifier(this);
  m_pm.RemoveMessageFilter(this);
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) { return m_pm.NonClientHitTest(lParam); }

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
  auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
  mmi->ptMaxPosition = POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
  mmi->ptMaxSize = POINT{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
  const Scale& scale = m_pm.GetScale();
  const Size min = scale.ToPixels(m_pm.Settings().mininfo);
  if (min.cx > 0) mmi->ptMinTrackSize.x = min.cx;
  if (min.cy > 0) mmi->ptMinTrackSize.y = min.cy;
  const Size max = scale.ToPixels(m_pm.Settings().maxinfo);
  if (max.cx > 0) mmi->ptMaxTrackSize.x = max.cx;
  if (max.cy > 0) mmi->ptMaxTrackSize.y = max.cy;
  handled = TRUE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  const Size round = m_pm.GetScale().ToPixels(m_pm.Settings().roundcorner);
  if (wParam != SIZE_MINIMIZED) kit::SetRoundCornerRegion(m_hWnd, round.cx, round.cy);
  handled = FALSE;
  return 0;
}

}  // namespace kit
