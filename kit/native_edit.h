// The real edit window behind an Edit control (typing, selection, IME and the
// clipboard come with it). The Windows layer implements NativeEdit; the Edit
// control is its listener.
#pragma once

#include <string>

#include "kit/geometry.h"

namespace kit {

class NativeEditListener {
 public:
  virtual ~NativeEditListener() = default;
  // The user changed the text in the edit window.
  virtual void OnNativeTextChanged(const std::wstring& text) = 0;
  // The edit window lost the keyboard focus.
  virtual void OnNativeKillFocus() = 0;
};

class NativeEdit {
 public:
  virtual ~NativeEdit() = default;
  virtual void SetText(const std::wstring& text) = 0;  // raises no OnNativeTextChanged
  virtual std::wstring GetText() const = 0;
  virtual void SetBounds(const Rect& rect) = 0;        // client coordinates, layout units
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetReadOnly(bool read_only) = 0;
  virtual void SetMaxChars(int max_chars) = 0;
  virtual void SetFocus() = 0;
};

}  // namespace kit
