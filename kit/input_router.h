// Where a window's input goes among its controls: hover, mouse capture,
// clicks, keyboard focus and the controls' timers, and what is forgotten when
// a control leaves the tree. Plain logic; the window tells it what happened
// (in layout units) and does the system's part through InputWindow.
#pragma once

#include <cstdint>
#include <map>

#include "kit/control.h"
#include "kit/event.h"
#include "kit/geometry.h"
#include "kit/key_navigation.h"
#include "kit/timer_ids.h"

namespace kit {

// What the router needs of its window.
class InputWindow {
 public:
  virtual ~InputWindow() = default;
  // The topmost visible control at pt (the tree laid out first); null when none.
  virtual Control* ControlAt(Point pt) = 0;
  // modifier::* flags of the keys held now.
  virtual unsigned KeyModifiers() const = 0;
  // The system's mouse capture for the window.
  virtual void GrabMouse() = 0;
  virtual void FreeMouse() = 0;
  // A system timer of the window; false when it could not be set.
  virtual bool StartTimer(std::uintptr_t window_id, unsigned interval_ms) = 0;
  virtual void StopTimer(std::uintptr_t window_id) = 0;
  // The hover moved to control (null: to none or it went): its tool tip, or none.
  virtual void ShowHoverTip(Control* control) = 0;
  // The focus moves from one control to another (either may be null), before
  // either hears of it.
  virtual void FocusMoving(Control* from, Control* to) = 0;
  // control has the focus and has heard so.
  virtual void FocusTaken(Control* control) = 0;
};

class InputRouter {
 public:
  explicit InputRouter(InputWindow& window) : window_(window) {}
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // The mouse, at pt.
  void MouseMove(Point pt);
  void MouseLeave(Point pt);
  // type is kButtonDown or kDoubleClick; the control under pt takes the focus.
  void ButtonDown(EventType type, Point pt);
  // type is kButtonUp or kContextMenu; to the held control when there is one.
  void ButtonUp(EventType type, Point pt);
  void Wheel(Point pt, int delta);
  // Another window took the mouse: the held control lets go.
  void CaptureLost(Point pt);
  // A key for the focused control; false when no control has the focus.
  bool Key(EventType type, unsigned key);
  // A window timer went off; false when it is no control's.
  bool Timer(std::uintptr_t window_id);
  // Hands event to control (nothing when null) with the modifiers held now.
  void Dispatch(Control* control, Event event);

  Control* Hover() const { return hover_; }
  void SetCapture(Control* control);
  void ReleaseCapture();
  Control* Capture() const { return capture_; }
  // Kill-focus to the old control, then set-focus to the new one.
  void SetFocus(Control* control);
  Control* Focus() const { return focus_; }

  // A control's timer id is its own: the window id is handed out here.
  void SetTimer(Control* control, std::uintptr_t id, unsigned interval_ms);
  void KillTimer(Control* control, std::uintptr_t id);
  // The window goes: every control timer stops.
  void StopAllTimers();

  // Tab moves among the controls under scope (the whole tree when null).
  void SetFocusScope(Control* scope) { focusScope_ = scope; }
  // Enter presses it when the focus is not on a button.
  void SetDefaultButton(Control* button) { defaultButton_ = button; }
  // Esc presses it.
  void SetCancelButton(Control* button) { cancelButton_ = button; }
  // The navigation keys' view of the window whose tree is root.
  KeyboardSetup Keyboard(Control* root, const Rect& view) const;

  // control and its subtree leave the tree: nothing points into it afterwards.
  void Reap(Control* control);
  // A new tree: hover, capture, focus and the key setup are forgotten
  // (timers stay with their controls).
  void Reset();

 private:
  InputWindow& window_;
  Control* hover_ = nullptr;
  Control* capture_ = nullptr;
  Control* focus_ = nullptr;
  Control* focusScope_ = nullptr;
  Control* defaultButton_ = nullptr;
  Control* cancelButton_ = nullptr;

  struct ControlTimer {
    Control* control;
    std::uintptr_t id;
  };
  std::map<std::uintptr_t, ControlTimer> timers_;  // by the window timer's id
  std::uintptr_t nextTimer_ = kFirstControlTimer;
};

}  // namespace kit
