// FramelessWindow: the base of the kit's skinned windows. Built from a layout
// of the skin it is handed when created, it draws no frame (the whole window
// is client area): the layout's caption drags it, its sizebox resizes it, its
// roundcorner shapes it, its mininfo and maxinfo limit it and its shadow lies
// behind it. Sizes are given in layout units and turned into pixels here, at
// the window's scale.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "kit/builder.h"
#include "kit/geometry.h"
#include "kit/skin.h"
#include "kit/win/paint_manager.h"
#include "kit/win/shadow_window.h"
#include "kit/win/window_wnd.h"

namespace kit {

class FramelessWindow : public CWindowWnd, public IDialogBuilderCallback {
 public:
  // The skin must outlive the window.
  explicit FramelessWindow(const Skin& skin);
  ~FramelessWindow() override;

  PaintManager& GetPaintManager() { return pm_; }
  const Skin& GetSkin() const { return skin_; }

  // IDialogBuilderCallback: no controls of its own by default.
  std::unique_ptr<Control> CreateControl(std::wstring_view class_name) override;

  // Sizes the window to size layout units at its scale.
  void ResizeLayout(Size size);
  // The same, moved up or left as far as needed to stay inside its monitor's
  // work area.
  void ResizeLayoutOnScreen(Size size);

 protected:
  // Path of the layout file inside the skin.
  virtual std::wstring GetSkinFile() const = 0;
  // After the layout is built and attached.
  virtual void InitWindow() {}

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Messages of the window's own, before the paint manager sees them.
  virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcActivate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  // OnCreate's work before InitWindow: the caption leaves the style, the tree
  // of GetSkinFile() is built (controls of the window's own through
  // CreateControl) and attached, the window takes the layout's size and the
  // shadow comes.
  void BuildWindow();

  PaintManager pm_;

 private:
  // The layout's shadow at the window's scale.
  ShadowSettings ShadowInPixels() const;

  const Skin& skin_;
  ShadowWindow shadow_;
};

}  // namespace kit
