// The per-window paint manager: owns the control tree of one window, lays it
// out, paints it double-buffered, turns the window's messages into input for
// its InputRouter (which decides which control gets it) and delivers the
// controls' notifications.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/accessibility.h"
#include "kit/control.h"
#include "kit/control_host.h"
#include "kit/input_router.h"
#include "kit/scale.h"
#include "kit/skin_source.h"
#include "kit/window_settings.h"
#include "kit/win/back_buffer.h"
#include "kit/win/font_set.h"
#include "kit/win/picture_cache.h"
#include "kit/win/accessible.h"
#include "kit/win/tool_tip.h"

namespace kit {

// Receives the notifications of every control of the window, after the
// sender's own delegates.
class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(const Notification& n) = 0;
};

// Sees the window's queued messages before they are translated and
// dispatched; true consumes the message.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual bool PreMessage(const MSG& msg) = 0;
};

class PaintManager final : public ControlHost, private InputWindow, private AccessibleSource {
 public:
  PaintManager();
  ~PaintManager() override;
  PaintManager(const PaintManager&) = delete;
  PaintManager& operator=(const PaintManager&) = delete;

  // The window this manager paints and takes input for.
  void Init(HWND hwnd);
  HWND GetPaintWindow() const { return hwnd_; }
  // Where pictures come from; must outlive the manager.
  void SetSkin(SkinSource* skin);
  // The layout's window settings and fonts.
  void ApplySettings(const WindowSettings& settings);
  const WindowSettings& Settings() const { return settings_; }

  // Takes the tree as the window's root and lays it out on the next paint.
  void AttachDialog(std::unique_ptr<Control> root);
  Control* GetRoot() const { return root_.get(); }
  Control* FindControl(std::wstring_view name) const;
  // Topmost visible control at a client point (laying the tree out first
  // when it changed); null when none.
  Control* FindControl(Point pt);

  void AddNotifier(INotifyUI* listener);
  void RemoveNotifier(INotifyUI* listener);
  void AddMessageFilter(IMessageFilterUI* filter);
  void RemoveMessageFilter(IMessageFilterUI* filter);

  // Handles the window's messages that concern the controls; true with
  // result set when the message was handled here.
  bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Offers a queued message to the filters of the manager of its window (or
  // of that window's ancestors); true when one consumed it.
  static bool TranslateMessage(const MSG* msg);

  // The window's display scale: layout units to its pixels.
  const Scale& GetScale() const { return scale_; }
  // The WM_NCHITTEST answer for a point on the screen: the layout's sizebox
  // and caption at the window's scale, and the control under the point.
  LRESULT NonClientHitTest(LPARAM screenPoint);

  // The tool tip window, once a control with a tool tip was hovered.
  HWND GetToolTipWindow() const { return toolTip_.GetHWND(); }

  // Lays the tree out now if anything changed.
  void UpdateLayout();

  // Keyboard and screen readers (paint_manager_access.cpp).
  // Tab and Shift+Tab move the focus among the controls under scope (the
  // whole tree when null).
  void SetFocusScope(Control* scope);
  // Enter presses it when the focus is not on a button.
  void SetDefaultButton(Control* button);
  // Esc presses it.
  void SetCancelButton(Control* button);
  // The name a screen reader hears for a control that shows its meaning
  // only in a picture.
  void SetAccessibleName(Control* control, std::wstring name);

  // ControlHost.
  void SendNotify(const Notification& n) override;
  void Invalidate(const Rect& rect) override;
  void NeedUpdate() override;
  void SetCapture(Control* control) override;
  void ReleaseCapture() override;
  Control* GetCapture() const override { return router_.Capture(); }
  void SetFocus(Control* control) override;
  Control* GetFocus() const override { return router_.Focus(); }
  void SetTimer(Control* control, std::uintptr_t id, unsigned interval_ms) override;
  void KillTimer(Control* control, std::uintptr_t id) override;
  void SetCursor(CursorKind kind) override;
  TextMeasurer& Measurer() override;
  Argb DefaultTextColor() const override { return settings_.default_text_color; }
  Argb DefaultDisabledColor() const override { return settings_.default_disabled_color; }
  Argb DefaultLinkColor() const override { return settings_.default_link_color; }
  Argb DefaultLinkHoverColor() const override { return settings_.default_link_hover_color; }
  Size PictureSize(const std::wstring& file) override;
  std::unique_ptr<NativeEdit> CreateNativeEdit(NativeEditListener& listener) override;
  void ReapControl(Control* control) override;

 private:
  class MeasureContext;
  void Paint();
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnMouseMove(Point pt);
  void OnButtonDown(EventType type, Point pt);
  bool OnSetCursor();
  void OnWheel(WPARAM wParam, LPARAM lParam);
  // The window moved to a display of another scale; suggested is where
  // Windows proposes to put it.
  void OnDpiChanged(int dpi, const RECT* suggested);
  Point CursorClientPoint() const;

  // InputWindow.
  Control* ControlAt(Point pt) override { return FindControl(pt); }
  unsigned KeyModifiers() const override;
  void GrabMouse() override;
  void FreeMouse() override;
  bool StartTimer(std::uintptr_t window_id, unsigned interval_ms) override;
  void StopTimer(std::uintptr_t window_id) override;
  void ShowHoverTip(Control* control) override;
  void FocusMoving(Control* from, Control* to) override;
  void FocusTaken(Control* control) override;

  // paint_manager_access.cpp.
  Rect ClientRect() const;
  // The navigation keys of a queued key message for this window or its
  // edit; true when one was handled.
  bool PreTranslateKey(const MSG& msg);
  void FocusByKey(Control* control);
  void PressByKey(Control* control);
  // The ring shows once the keyboard has moved or used the focus, and goes
  // with the next mouse click.
  void ShowFocusCues(bool show);
  void InvalidateFocusRing(const Control* control);
  void PaintFocusRing(Canvas& canvas);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
  void DisconnectAccessible();
  void NotifyFocusEvent();
  // AccessibleSource.
  std::vector<AccessibleItem> AccessibleItems() override;
  RECT ToScreen(const Rect& rect) override;
  void DoDefaultAction(Control* control) override;
  // The posted default action: pressed if the control is still a usable one.
  void OnDefaultAction(LPARAM control);
  static UINT DefaultActionMessage();

  HWND hwnd_ = nullptr;
  SkinSource* skin_ = nullptr;
  WindowSettings settings_;
  Scale scale_;
  FontSet fonts_;
  PictureCache pictures_;
  std::unique_ptr<Control> root_;
  bool needLayout_ = true;

  BackBuffer back_;
  std::unique_ptr<MeasureContext> measure_;

  InputRouter router_{*this};
  bool trackingLeave_ = false;
  bool cursorSet_ = false;

  ToolTip toolTip_;
  std::vector<INotifyUI*> notifiers_;
  std::vector<IMessageFilterUI*> filters_;

  bool focusCues_ = false;
  AccessibleNames accessibleNames_;
  sys::ComPtr<WindowAccessible> accessible_;  // made on the first WM_GETOBJECT
};

}  // namespace kit
