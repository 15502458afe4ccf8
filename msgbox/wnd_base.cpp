#include "msgbox/wnd_base.h"

namespace {

constexpr int kSkinResourceId = 129;
constexpr wchar_t kSkinResourceType[] = L"ZIPRES";

}  // namespace

CWndBase::CWndBase() = default;
CWndBase::~CWndBase() = default;

UINT CWndBase::GetClassStyle() const { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS; }
UINT CWndBase::GetStyle() const {
  return WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}
UINT CWndBase::GetExStyle() const { return WS_EX_APPWINDOW | WS_EX_STATICEDGE; }

bool CWndBase::Create(HWND owner, int x, int y) {
  m_bWindowGone = false;
  const HWND hWnd = kit::CWindowWnd::Create(owner, GetWindowTitle(), GetStyle(), GetExStyle(), x, y, 0, 0, nullptr);
  if (hWnd == nullptr && m_hWnd == nullptr) m_bWindowGone = true;
  return m_hWnd != nullptr;
}

void CWndBase::OnFinalMessage(HWND) {
  m_bWindowGone = true;
  if (m_holds == 0) delete this;
}

void CWndBase::Release() {
  if (--m_holds == 0 && m_bWindowGone) delete this;
}

LRESULT CWndBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL handled = TRUE;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: result = OnCreate(message, wParam, lParam, handled); break;
    case WM_SIZE: result = OnSize(message, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: result = OnGetMinMaxInfo(message, wParam, lParam, handled); break;
    case WM_NCCALCSIZE: result = OnNcCalcSize(message, wParam, lParam, handled); break;
    case WM_NCHITTEST: result = OnNcHitTest(message, wParam, lParam, handled); break;
    case WM_NCPAINT: result = OnNcPaint(message, wParam, lParam, handled); break;
    case WM_NCACTIVATE: result = OnNcActivate(message, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: result = OnSysCommand(message, wParam, lParam, handled); break;
    case WM_DESTROY:
      // A box taken down by someone else's loop (its owner finishing, the
      // shutdown) must not leave the owner disabled.
      if (m_bModal) EnableOwner();
      handled = FALSE;
      break;
    default: handled = FALSE; break;
  }
  if (handled) return result;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return kit::CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CWndBase::BuildContent(kit::IDialogBuilderCallback* callback) {
  m_pm.Init(m_hWnd);
  m_skin = kit::LoadSkinArchive(kit::GetResourceInstance(), kSkinResourceType, kSkinResourceId);
  if (!m_skin) return;
  m_pm.SetSkin(m_skin.get());
  kit::DialogBuilder builder(*m_skin);
  kit::BuildResult built = builder.Build(GetSkinFile(), callback);
  if (!built.ok()) return;
  m_pm.ApplySettings(built.settings);
  m_pm.AttachDialog(std::move(built.root));
  const kit::Size size = m_pm.GetScale().ToPixels(m_pm.Settings().size);
  // The caption is gone from the style: let the frame be computed anew.
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CWndBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  BuildContent(nullptr);
  InitWindow();
  handled = TRUE;
  return 0;
}

LRESULT CWndBase::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  if ((wParam & 0xFFF0) == SC_CLOSE && !IsSysCloseAllowed()) return 0;
  return DefaultProc(message, wParam, lParam);
}

LRESULT CWndBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) { return m_pm.NonClientHitTest(lParam); }

LRESULT CWndBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  if (::IsIconic(m_hWnd)) handled = FALSE;
  return wParam == 0 ? 1 : 0;
}

LRESULT CWndBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
  auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
  mmi->ptMaxPosition = POINT{0, 0};
  mmi->ptMaxSize = POINT{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
  handled = FALSE;
  return 0;
}

LRESULT CWndBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  const kit::Size round = m_pm.GetScale().ToPixels(m_pm.Settings().roundcorner);
  if (wParam != SIZE_MINIMIZED) kit::SetRoundCornerRegion(m_hWnd, round.cx, round.cy);
  handled = FALSE;
  return 0;
}

LRESULT CWndBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
LRESULT CWndBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

int CWndBase::ShowModal() {
  const Hold hold(this);
  m_bModal = true;
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  if (owner != nullptr) ::EnableWindow(owner, FALSE);

  int result = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg{};
  // m_hWnd is cleared when the window is destroyed; the Hold keeps the
  // object readable even then.
  while (::IsWindow(m_hWnd)) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    if (msg.message == WM_CLOSE && msg.hwnd == m_hWnd) {
      result = static_cast<int>(msg.wParam);
      EnableOwner();
    }
    if (!kit::PaintManager::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (msg.message == WM_QUIT || m_bCloseRequested) break;
  }

  EnableOwner();
  // Answered: the box goes now. On a worker thread nobody reads its messages
  // while the next fetch runs, so a posted close would leave it on screen.
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  m_bModal = false;
  if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

void CWndBase::EnableOwner() {
  if (!::IsWindow(m_hWnd)) return;
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (owner == nullptr) return;
  ::EnableWindow(owner, TRUE);
  // Only takes on the owner's own thread; a worker's box leaves it to the system.
  ::SetFocus(owner);
}

void CWndBase::Close(UINT result) {
  if (!::IsWindow(m_hWnd)) return;
  if (m_bModal) m_bCloseRequested = true;
  ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(result), 0);
}
