// A window for controls under test: records notifications, capture, focus,
// cursor and timers (or leaves capture, focus and timers to an InputRouter),
// measures with FakeCanvas, and hands out fake edit windows that tests can
// type into.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/control.h"
#include "kit/input_router.h"
#include "tests/kit/fake_canvas.h"

namespace kit::test {

class FakeNativeEdit : public NativeEdit {
 public:
  explicit FakeNativeEdit(NativeEditListener& listener) : listener(listener) {}
  void SetText(const std::wstring& t) override { text = t; }
  std::wstring GetText() const override { return text; }
  void SetBounds(const Rect& r) override { bounds = r; }
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetReadOnly(bool r) override { read_only = r; }
  void SetMaxChars(int n) override { max_chars = n; }
  void SetFocus() override { focused = true; }

  // What the user does in the edit window.
  void Type(const std::wstring& t) {
    text = t;
    listener.OnNativeTextChanged(t);
  }
  void LoseFocus() {
    focused = false;
    listener.OnNativeKillFocus();
  }

  NativeEditListener& listener;
  std::wstring text;
  Rect bounds;
  bool visible = false;
  bool enabled = true;
  bool read_only = false;
  int max_chars = 0;
  bool focused = false;
};

class FakeHost : public ControlHost {
 public:
  void SendNotify(const Notification& n) override;
  void Invalidate(const Rect& rect) override { invalidated.push_back(rect); }
  void NeedUpdate() override { ++updates; }
  void SetCapture(Control* c) override;
  void ReleaseCapture() override;
  Control* GetCapture() const override { return router != nullptr ? router->Capture() : capture; }
  // Moves the focus as the paint manager does: kill-focus to the old
  // control, set-focus to the new one.
  void SetFocus(Control* c) override;
  Control* GetFocus() const override { return router != nullptr ? router->Focus() : focus; }
  void SetTimer(Control* c, std::uintptr_t id, unsigned ms) override;
  void KillTimer(Control* c, std::uintptr_t id) override;
  void SetCursor(CursorKind kind) override { cursor = kind; }
  TextMeasurer& Measurer() override { return canvas; }
  Argb DefaultTextColor() const override { return 0xFF000001; }
  Argb DefaultDisabledColor() const override { return 0xFF000002; }
  Argb DefaultLinkColor() const override { return 0xFF000003; }
  Argb DefaultLinkHoverColor() const override { return 0xFF000004; }
  Size PictureSize(const std::wstring&) override { return {}; }
  std::unique_ptr<NativeEdit> CreateNativeEdit(NativeEditListener& listener) override;
  void ReapControl(Control* c) override;

  // "click:name" for each notification, in order.
  std::vector<std::string> Seen() const;

  FakeCanvas canvas;
  std::vector<Notification> notifications;
  std::vector<Rect> invalidated;
  int updates = 0;
  Control* capture = nullptr;
  Control* focus = nullptr;
  std::map<std::uintptr_t, unsigned> timers;
  CursorKind cursor = CursorKind::kArrow;
  FakeNativeEdit* last_edit = nullptr;  // owned by its Edit control
  std::vector<Control*> reaped;
  // When set, capture, focus, timers and reaping go to it instead of the
  // fields above.
  InputRouter* router = nullptr;
};

// The window side of an InputRouter under test: finds controls in root and
// records what the router asked of the system and told the window.
class FakeInputWindow : public InputWindow {
 public:
  Control* ControlAt(Point pt) override { return root != nullptr ? root->FindAt(pt) : nullptr; }
  unsigned KeyModifiers() const override { return modifiers; }
  void GrabMouse() override { grabbed = true; }
  void FreeMouse() override { grabbed = false; }
  bool StartTimer(std::uintptr_t window_id, unsigned interval_ms) override;
  void StopTimer(std::uintptr_t window_id) override { running.erase(window_id); }
  // Records the tip text ("" for none).
  void ShowHoverTip(Control* control) override;
  void FocusMoving(Control* from, Control* to) override { focus_moves.emplace_back(from, to); }
  void FocusTaken(Control* control) override { focus_taken.push_back(control); }

  Control* root = nullptr;
  unsigned modifiers = 0;
  bool timers_work = true;  // false: the system refuses every timer
  bool grabbed = false;
  std::map<std::uintptr_t, unsigned> running;  // window timer id -> interval
  std::vector<std::wstring> tips;
  std::vector<std::pair<Control*, Control*>> focus_moves;
  std::vector<Control*> focus_taken;
};

// Event shorthands.
Event MouseAt(EventType type, int x, int y);
Event Plain(EventType type);

}  // namespace kit::test
