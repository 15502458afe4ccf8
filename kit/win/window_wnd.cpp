/*
 * Binds a Win32 window to a C++ object. Create registers the class and hands the object to
 * CreateWindowExW; WindowProc stores it in the window's user data at WM_NCCREATE and from then on
 * routes messages to the virtual HandleMessage. The shared state is hwnd_, set at WM_NCCREATE and
 * cleared after WM_NCDESTROY; showing, closing, sizing and centring do nothing when it names no
 * window. Both message loops offer a message to PaintManager first and dispatch it only if it was
 * not taken there.
 */
#include "kit/win/window_wnd.h"

#include <atomic>
#include <string>

#include "kit/placement.h"
#include "kit/win/gdi_handles.h"
#include "kit/win/paint_manager.h"

namespace kit {
namespace {

// Null until a module is registered; GetResourceInstance then falls back to the executable.
// Atomic, so setting and reading may happen on different threads.
std::atomic<HINSTANCE> g_resourceInstance{nullptr};

}  // namespace

void SetResourceInstance(HINSTANCE instance) { g_resourceInstance = instance; }

HINSTANCE GetResourceInstance() {
  // A single load into a local, so that the value tested is also the value returned.
  HINSTANCE instance = g_resourceInstance;
  return instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
}

void SetRoundCornerRegion(HWND hwnd, int roundX, int roundY) {
  if (::IsIconic(hwnd) || (roundX == 0 && roundY == 0)) return;
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  ::OffsetRect(&rc, -rc.left, -rc.top);
  // Region coordinates count from the window's own upper-left corner, which is why rc was moved to
  // 0,0. A window 390 pixels wide passes 391 as the right edge.
  UniqueRegion region(::CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, roundX, roundY));
  // The window owns the region once it is set.
  if (region && ::SetWindowRgn(hwnd, region.get(), TRUE) != 0) (void)region.release();
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // A super class is looked up among the system classes first (null instance), then among those
  // registered under the resource module.
  const LPCWSTR super = GetSuperClassName();
  if (super != nullptr) {
    // Superclassing: the system class's look and procedure under our name.
    if (!::GetClassInfoExW(nullptr, super, &wc) && !::GetClassInfoExW(GetResourceInstance(), super, &wc))
      return false;
    // Must be saved before lpfnWndProc is replaced below; DefaultProc forwards to it.
    superProc_ = wc.lpfnWndProc;
  } else {
    wc.style = GetClassStyle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  }
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &CWindowWnd::WindowProc;
  wc.hInstance = GetResourceInstance();
  wc.lpszClassName = GetWindowClassName();
  wc.hbrBackground = nullptr;  // the paint manager paints every pixel
  wc.cbWndExtra = 0;
  if (::RegisterClassExW(&wc) != 0) return true;
  // Every Create comes through here, so an existing class is normal. It counts as success only
  // with our procedure, because windows of a foreign class would never reach their object.
  if (::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // Registered before (by another window of the class): it must be ours.
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  return ::GetClassInfoExW(GetResourceInstance(), GetWindowClassName(), &existing) &&
         existing.lpfnWndProc == &CWindowWnd::WindowProc;
}

HWND CWindowWnd::Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  // An object holds one window at a time: while hwnd_ is set, a second Create returns null and
  // leaves the first window alone.
  if (hwnd_ != nullptr || !RegisterWindowClass()) return nullptr;
  // WM_NCCREATE sets hwnd_; a failed creation leaves it null.
  const HWND hWnd = ::CreateWindowExW(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent, menu,
                                      GetResourceInstance(), this);
  return hWnd != nullptr ? hwnd_ : nullptr;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  if (!::IsWindow(hwnd_)) return;
  ::ShowWindow(hwnd_, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// The message is posted, not sent, so a handler that calls Close runs to its end before the
// closing begins.
void CWindowWnd::Close(UINT result) {
  if (!::IsWindow(hwnd_)) return;
  ::PostMessageW(hwnd_, WM_CLOSE, static_cast<WPARAM>(result), 0);
}

void CWindowWnd::CenterWindow() {
  if (!::IsWindow(hwnd_)) return;
  RECT window{};
  ::GetWindowRect(hwnd_, &window);
  const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
  // An owner decides the monitor even when it is hidden or minimised.
  const HMONITOR monitor = ::MonitorFromWindow(owner != nullptr ? owner : hwnd_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(monitor, &info);
  const RECT work = info.rcWork;
  RECT centre = work;
  // The rectangle of a hidden or minimised owner is no useful place to centre on; the work area
  // stays the target then.
  if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centre);

  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // For a window 390 wide over an owner reaching from 100 to 900: (100 + 900) / 2 - 390 / 2 = 305.
  const int x = (centre.left + centre.right) / 2 - width / 2;
  const int y = (centre.top + centre.bottom) / 2 - height / 2;
  const Rect placed = MoveInside(Rect{x, y, x + width, y + height}, Rect{work.left, work.top, work.right, work.bottom});
  ::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ResizeOnScreen(int cx, int cy) {
  if (!::IsWindow(hwnd_)) return;
  RECT window{};
  ::GetWindowRect(hwnd_, &window);
  const HMONITOR monitor = ::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // Without monitor data the window still gets its new size but keeps its position.
  if (!::GetMonitorInfoW(monitor, &info)) {
    ::SetWindowPos(hwnd_, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const RECT& work = info.rcWork;
  // The current upper-left corner with the new size, shifted only if it sticks out. With left
  // 1700, cx 390 and a work area ending at 1920, the right edge would be 2090, so left becomes
  // 1530.
  const Rect placed = MoveInside(Rect{window.left, window.top, window.left + cx, window.top + cy},
                                 Rect{work.left, work.top, work.right, work.bottom});
  ::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  if (!::IsWindow(hwnd_)) return;
  // Starts as the client rectangle at 0,0. Adding the frame can push left and top below 0, so the
  // outer size is taken from the differences.
  RECT rc{0, 0, cx, cy};
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  if (::GetMenu(hwnd_) == nullptr) ::AdjustWindowRectEx(&rc, style, FALSE, exStyle);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::MessageLoop() {
  MSG msg{};
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both,
  // where a plain truth test would keep running on -1.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PaintManager::TranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool CWindowWnd::WaitWhileDispatching(HANDLE object) {
  MSG msg{};
  for (;;) {
    // MWMO_INPUTAVAILABLE also wakes for input that an earlier peek saw but left in the queue;
    // without it such input could wait until something new arrives.
    const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return true;
    // With one handle, WAIT_OBJECT_0 + 1 means that messages are waiting. Other values, such as
    // WAIT_FAILED, end the wait as failed.
    if (woke != WAIT_OBJECT_0 + 1) return false;
    // Empties the queue before the object is tested again, so a signal that arrives meanwhile is
    // noticed only after these messages.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // PeekMessageW has already removed the quit message; without the repost an enclosing loop
      // would not end. The wait before it dispatches nothing, so the thread's windows stand still
      // until the object is signalled.
      if (msg.message == WM_QUIT) {
        const bool ended = ::WaitForSingleObject(object, INFINITE) == WAIT_OBJECT_0;
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return ended;
      }
      if (PaintManager::TranslateMessage(&msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(message, wParam, lParam);
}

LRESULT CWindowWnd::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A class procedure may be a handle rather than a plain address, so it has to be called through
  // CallWindowProcW.
  if (superProc_ != nullptr) return ::CallWindowProcW(superProc_, hwnd_, message, wParam, lParam);
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    self = static_cast<CWindowWnd*>(create->lpCreateParams);
    // Set while CreateWindowExW is still running, because HandleMessage already gets WM_NCCREATE
    // and WM_CREATE and DefaultProc needs the handle.
    self->hwnd_ = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  }
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
  // attached yet.
  if (self == nullptr) return ::DefWindowProcW(hWnd, message, wParam, lParam);

  if (message == WM_NCDESTROY) {
    // The object handles its last message with hwnd_ still set. Then the link is cut on both sides
    // before OnFinalMessage; self must not be touched after that call, so the result is kept in a
    // local.
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->OnFinalMessage(hWnd);  // may delete the object
    return result;
  }
  return self->HandleMessage(message, wParam, lParam);
}

}  // namespace kit
