// The window as a control sees it. Controls reach their window only through
// this: the per-window paint manager implements it on Windows, tests with a
// recording fake.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/canvas.h"
#include "kit/geometry.h"
#include "kit/native_edit.h"
#include "kit/notification.h"

namespace kit {

class Control;

enum class CursorKind { kArrow, kHand, kIBeam };

class ControlHost {
 public:
  virtual ~ControlHost() = default;

  // Delivers a notification: the sender's own delegates first, then the
  // window's listeners.
  virtual void SendNotify(const Notification& n) = 0;
  // Repaint this part of the window (client coordinates).
  virtual void Invalidate(const Rect& rect) = 0;
  // Sizes or visibility changed: lay the tree out again before the next paint.
  virtual void NeedUpdate() = 0;

  // Mouse capture: while set, mouse events go to this control.
  virtual void SetCapture(Control* control) = 0;
  virtual void ReleaseCapture() = 0;
  virtual Control* GetCapture() const = 0;
  // Keyboard focus among the controls.
  virtual void SetFocus(Control* control) = 0;
  virtual Control* GetFocus() const = 0;

  virtual void SetTimer(Control* control, std::uintptr_t id, unsigned interval_ms) = 0;
  virtual void KillTimer(Control* control, std::uintptr_t id) = 0;
  // Answer to a set-cursor event.
  virtual void SetCursor(CursorKind kind) = 0;

  virtual TextMeasurer& Measurer() = 0;
  // Defaults for controls whose colour is not set (0).
  virtual Argb DefaultTextColor() const = 0;
  virtual Argb DefaultDisabledColor() const = 0;
  virtual Argb DefaultLinkColor() const = 0;
  virtual Argb DefaultLinkHoverColor() const = 0;
  // Size of a picture file of the skin (0,0 when missing); layouts that take
  // their size from a picture ask this.
  virtual Size PictureSize(const std::wstring& file) = 0;

  // The real edit window for an Edit control; null when none can be made.
  virtual std::unique_ptr<NativeEdit> CreateNativeEdit(NativeEditListener& listener) = 0;

  // A control and its subtree leave the tree: forget hover, capture, focus
  // and timers that point into it.
  virtual void ReapControl(Control* control) = 0;
};

}  // namespace kit
