// CWindowWnd: one Windows window owned by an object. The static window
// procedure finds the object and calls its virtual HandleMessage; after
// WM_NCDESTROY the object hears OnFinalMessage and may delete itself.
#pragma once

#include <windows.h>

namespace kit {

// The module whose resources hold the skin archive (see skin_archive.h); the
// executable unless registered otherwise.
void SetResourceInstance(HINSTANCE instance);
HINSTANCE GetResourceInstance();

// Shapes a frameless window with round corners of ellipse round (cx × cy);
// nothing when both are 0 or the window is minimised.
void SetRoundCornerRegion(HWND hwnd, int roundX, int roundY);

class CWindowWnd {
 public:
  CWindowWnd() = default;
  virtual ~CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // Registers the class under GetWindowClassName and creates the window;
  // null when that fails.
  HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
              HMENU menu = nullptr);
  void ShowWindow(bool show = true, bool takeFocus = true);
  // Posts WM_CLOSE with the result in wParam; nothing when the window is gone.
  virtual void Close(UINT result = IDOK);
  // Centres the window over its owner (or its monitor when it has none),
  // kept inside the work area of that monitor.
  void CenterWindow();
  // Sizes the window to cx × cy pixels, moved up or left as far as needed to
  // stay inside its monitor's work area.
  void ResizeOnScreen(int cx, int cy);
  // Sizes the window so that its client area is cx × cy.
  void ResizeClient(int cx, int cy);

  // Runs the thread's message loop until WM_QUIT, offering each message to
  // the skinned windows' filters first.
  static void MessageLoop();
  // Waits for object while the thread's windows go on working (painting,
  // clicks, keys, timers): the wait of a step that runs on the UI thread. A
  // quit message ends the dispatching, not the wait, and is posted again.
  // False when the wait failed.
  static bool WaitWhileDispatching(HANDLE object);

 protected:
  virtual LPCWSTR GetWindowClassName() const = 0;
  virtual LPCWSTR GetSuperClassName() const { return nullptr; }
  virtual UINT GetClassStyle() const { return 0; }
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnFinalMessage(HWND hWnd) { (void)hWnd; }

  // The default processing of the window class.
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;

 private:
  bool RegisterWindowClass();
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  WNDPROC superProc_ = nullptr;  // the super class's procedure when superclassing
};

}  // namespace kit
