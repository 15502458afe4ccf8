#include "msgbox/wnd_base.h"

CWndBase::CWndBase(const kit::Skin& skin) : FramelessWindow(skin) {}
CWndBase::~CWndBase() = default;

UINT CWndBase::GetClassStyle() const { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS; }
UINT CWndBase::GetStyle() const {
  return WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}
UINT CWndBase::GetExStyle() const { return WS_EX_APPWINDOW | WS_EX_STATICEDGE; }

bool CWndBase::Create(HWND owner, int x, int y) {
  m_bWindowGone = false;
  const HWND hWnd = kit::CWindowWnd::Create(owner, GetWindowTitle(), GetStyle(), GetExStyle(), x, y, 0, 0, nullptr);
  if (hWnd == nullptr && hwnd_ == nullptr) m_bWindowGone = true;
  return hwnd_ != nullptr;
}

void CWndBase::OnFinalMessage(HWND) {
  m_bWindowGone = true;
  if (m_holds == 0) delete this;
}

void CWndBase::Release() {
  if (--m_holds == 0 && m_bWindowGone) delete this;
}

LRESULT CWndBase::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  // A box taken down by someone else's loop (its owner finishing, the
  // shutdown) must not leave the owner disabled.
  if (m_bModal) EnableOwner();
  return FramelessWindow::OnDestroy(message, wParam, lParam, handled);
}

LRESULT CWndBase::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if ((wParam & 0xFFF0) == SC_CLOSE && !IsSysCloseAllowed()) return 0;
  return FramelessWindow::OnSysCommand(message, wParam, lParam, handled);
}

int CWndBase::ShowModal() {
  const Hold hold(this);
  m_bModal = true;
  const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  if (owner != nullptr) ::EnableWindow(owner, FALSE);

  int result = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg{};
  // hwnd_ is cleared when the window is destroyed; the Hold keeps the
  // object readable even then.
  while (::IsWindow(hwnd_)) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (got == -1) break;
    if (msg.message == WM_CLOSE && msg.hwnd == hwnd_) {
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
  if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  m_bModal = false;
  if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

void CWndBase::EnableOwner() {
  if (!::IsWindow(hwnd_)) return;
  const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
  if (owner == nullptr) return;
  ::EnableWindow(owner, TRUE);
  // Only takes on the owner's own thread; a worker's box leaves it to the system.
  ::SetFocus(owner);
}

void CWndBase::Close(UINT result) {
  if (!::IsWindow(hwnd_)) return;
  if (m_bModal) m_bCloseRequested = true;
  ::PostMessageW(hwnd_, WM_CLOSE, static_cast<WPARAM>(result), 0);
}
