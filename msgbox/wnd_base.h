// CWndBase: small skinned pop-up windows built from a layout file and shown
// modally over an owner. Frameless (the whole window is client area), dragged
// by the layout's caption, round corners from its roundcorner, and a modal
// loop of its own that a close request ends before the window is destroyed.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "kit/builder.h"
#include "kit/win/paint_manager.h"
#include "kit/win/skin_archive.h"
#include "kit/win/window_wnd.h"

class CWndBase : public kit::CWindowWnd {
 public:
  CWndBase();
  ~CWndBase() override;

  // Creates the window (visible, at the layout's size); false when none
  // could be made.
  virtual bool Create(HWND owner, int x, int y);
  virtual LPCWSTR GetWindowTitle() const = 0;
  // Path of the layout file inside the skin.
  virtual LPCWSTR GetSkinFile() const = 0;
  virtual UINT GetStyle() const;
  virtual UINT GetExStyle() const;
  virtual int ShowModal();
  // Ends the modal loop (when it runs) and posts WM_CLOSE with result.
  void Close(UINT result) override;

  kit::PaintManager& GetPaintManager() { return m_pm; }

 protected:
  LPCWSTR GetSuperClassName() const override { return nullptr; }
  UINT GetClassStyle() const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Deletes the object, or marks it for deletion while a Hold is taken.
  void OnFinalMessage(HWND hWnd) override;

  virtual LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcActivate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual void InitWindow() {}
  virtual bool IsSysCloseAllowed() const { return true; }

  // OnCreate's building: the control tree from GetSkinFile() with
  // callback, attached to the paint manager; the window takes the layout's size.
  void BuildContent(kit::IDialogBuilderCallback* callback);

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

  kit::PaintManager m_pm;
  bool m_bModal = false;
  bool m_bCloseRequested = false;

 private:
  void Release();
  // Enables the owner the modal loop disabled.
  void EnableOwner();

  std::unique_ptr<kit::SkinArchive> m_skin;
  int m_holds = 0;
  bool m_bWindowGone = true;  // no window yet, or its final message came
};
