// CWndBase: small skinned pop-up windows built from a layout file and shown
// modally over an owner. The frameless window, its caption, corners and
// building come from kit::FramelessWindow; this adds the fixed styles, a
// modal loop of its own that a close request ends before the window is
// destroyed, and the object's lifetime: it deletes itself after its window.
#pragma once

#include <windows.h>

#include "kit/skin.h"
#include "kit/win/frameless_window.h"

class CWndBase : public kit::FramelessWindow {
 public:
  // The skin must outlive the window.
  explicit CWndBase(const kit::Skin& skin);
  ~CWndBase() override;

  // Creates the window (visible, at the layout's size); false when none
  // could be made.
  virtual bool Create(HWND owner, int x, int y);
  virtual LPCWSTR GetWindowTitle() const = 0;
  virtual UINT GetStyle() const;
  virtual UINT GetExStyle() const;
  virtual int ShowModal();
  // Ends the modal loop (when it runs) and posts WM_CLOSE with result.
  void Close(UINT result) override;

 protected:
  LPCWSTR GetSuperClassName() const override { return nullptr; }
  UINT GetClassStyle() const override;
  // Deletes the object, or marks it for deletion while a Hold is taken.
  void OnFinalMessage(HWND hWnd) override;

  LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  virtual bool IsSysCloseAllowed() const { return true; }

  // Keeps the object alive while code that reads it is on the stack: a
  // final message that arrives meanwhile defers the deletion to the end of
  // the last Hold. A Hold ending on an object whose window never came or is
  // gone deletes it.
  class Hold {
   public:
    explicit Hold(CWndBase* wnd) : wnd_(wnd) { ++wnd_->m_holds; }
    ~Hold() { wnd_->Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    CWndBase* wnd_;
  };

  bool m_bModal = false;
  bool m_bCloseRequested = false;

 private:
  void Release();
  // Enables the owner the modal loop disabled.
  void EnableOwner();

  int m_holds = 0;
  bool m_bWindowGone = true;  // no window yet, or its final message came
};
