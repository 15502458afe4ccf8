/*
 * Turns the window's mouse, key and timer reports into events for single controls, chosen by
 * position or from the remembered hover_, capture_ and focus_. Handlers run inside Dispatch and
 * may call back into the router, so these pointers are changed before an event goes out and
 * compared again before a second one follows. Reap must run while the leaving control still
 * exists, because it asks that control what it contains.
 */
#include "kit/input_router.h"

namespace kit {
namespace {

Event At(EventType type, Point pt) {
  Event event;
  event.type = type;
  event.pt = pt;
  return event;
}

}  // namespace

void InputRouter::Dispatch(Control* control, Event event) {
  if (control == nullptr) return;
  // The modifiers are read at delivery and replace whatever the event carried.
  event.modifiers = window_.KeyModifiers();
  control->DoEvent(event);
}

void InputRouter::MouseMove(Point pt) {
  Control* over = window_.ControlAt(pt);
  // While a control holds the capture, hover_ stays as it was and no enter or leave is sent; the
  // first move after the release catches up.
  if (over != hover_ && capture_ == nullptr) {
    Control* old = hover_;
    hover_ = over;
    Dispatch(old, At(EventType::kMouseLeave, pt));
    // The leave handler may have changed the tree.
    if (hover_ == over) Dispatch(over, At(EventType::kMouseEnter, pt));
    window_.ShowHoverTip(hover_ == over ? over : nullptr);
  }
  // capture_ is read again here because a leave or enter handler may have changed it.
  Dispatch(capture_ != nullptr ? capture_ : hover_, At(EventType::kMouseMove, pt));
}

void InputRouter::MouseLeave(Point pt) {
  if (capture_ != nullptr) return;  // the held control still hears the mouse
  Control* old = hover_;
  hover_ = nullptr;
  window_.ShowHoverTip(nullptr);
  Dispatch(old, At(EventType::kMouseLeave, pt));
}

void InputRouter::ButtonDown(EventType type, Point pt) {
  Control* target = window_.ControlAt(pt);
  if (target == nullptr) return;
  // A disabled target still gets the press but does not take the focus. Pressing where there is no
  // control returns above, so the focus stays put.
  if (target != focus_ && target->IsEnabled()) SetFocus(target);
  Dispatch(target, At(type, pt));
}

void InputRouter::ButtonUp(EventType type, Point pt) {
  Dispatch(capture_ != nullptr ? capture_ : window_.ControlAt(pt), At(type, pt));
}

void InputRouter::Wheel(Point pt, int delta) {
  Event wheel = At(EventType::kScrollWheel, pt);
  wheel.wheel_delta = delta;
  Dispatch(window_.ControlAt(pt), wheel);
}

void InputRouter::CaptureLost(Point pt) {
  if (capture_ == nullptr) return;
  Control* held = capture_;
  // Cleared before the event, so the handler already sees that nothing is held.
  capture_ = nullptr;
  Dispatch(held, At(EventType::kMouseLeave, pt));
}

bool InputRouter::Key(EventType type, unsigned key) {
  if (focus_ == nullptr) return false;
  Event event;
  event.type = type;
  event.key = key;
  Dispatch(focus_, event);
  return true;
}

bool InputRouter::Timer(std::uintptr_t window_id) {
  const auto it = timers_.find(window_id);
  if (it == timers_.end()) return false;
  const ControlTimer timer = it->second;  // the handler may kill it
  Event event;
  event.type = EventType::kTimer;
  // The control gets back the id it chose in SetTimer, not the window's id.
  event.timer_id = timer.id;
  Dispatch(timer.control, event);
  return true;
}

void InputRouter::SetCapture(Control* control) {
  capture_ = control;
  if (control != nullptr) window_.GrabMouse();
}

void InputRouter::ReleaseCapture() {
  // Cleared first, so a CaptureLost arriving during FreeMouse finds nothing held and sends no
  // leave event.
  capture_ = nullptr;
  window_.FreeMouse();
}

void InputRouter::SetFocus(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  window_.FocusMoving(old, control);
  Dispatch(old, Event{EventType::kKillFocus});
  // Either handler may have moved the focus on.
  if (focus_ == control) Dispatch(control, Event{EventType::kSetFocus});
  if (focus_ == control && control != nullptr) window_.FocusTaken(control);
}

void InputRouter::SetTimer(Control* control, std::uintptr_t id, unsigned interval_ms) {
  // Setting the same id again replaces the control's earlier timer. Window ids count up even when
  // StartTimer fails, so a late tick of a stopped timer does not match a newer one.
  KillTimer(control, id);
  const std::uintptr_t windowId = nextTimer_++;
  if (window_.StartTimer(windowId, interval_ms)) timers_[windowId] = ControlTimer{control, id};
}

void InputRouter::KillTimer(Control* control, std::uintptr_t id) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.control == control && it->second.id == id) {
      window_.StopTimer(it->first);
      // erase returns the next entry; stepping on from the erased one would be undefined.
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

void InputRouter::StopAllTimers() {
  for (const auto& timer : timers_) window_.StopTimer(timer.first);
  timers_.clear();
}

KeyboardSetup InputRouter::Keyboard(Control* root, const Rect& view) const {
  KeyboardSetup setup;
  setup.scope = focusScope_ != nullptr ? focusScope_ : root;
  setup.view = view;
  setup.focus = focus_;
  setup.default_button = defaultButton_;
  setup.cancel_button = cancelButton_;
  return setup;
}

void InputRouter::Reap(Control* control) {
  if (control->Contains(hover_)) {
    hover_ = nullptr;
    window_.ShowHoverTip(nullptr);
  }
  // The focus is dropped silently: the leaving control gets no kill-focus event.
  if (control->Contains(focus_)) focus_ = nullptr;
  // Goes through ReleaseCapture so that the window's mouse grab ends too.
  if (control->Contains(capture_)) ReleaseCapture();
  for (Control** kept : {&focusScope_, &defaultButton_, &cancelButton_}) {
    if (control->Contains(*kept)) *kept = nullptr;
  }
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (control->Contains(it->second.control)) {
      window_.StopTimer(it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

void InputRouter::Reset() {
  hover_ = capture_ = focus_ = nullptr;
  focusScope_ = defaultButton_ = cancelButton_ = nullptr;
}

}  // namespace kit
