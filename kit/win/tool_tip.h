// The tool tip of a skinned window: one system tool tip window whose single
// tool is moved to the control under the mouse and given that control's
// text. The common controls library is loaded from the system directory when
// the first control with a tool tip is hovered. The owner's mouse messages
// are relayed to the tip rather than letting it subclass the owner: the
// library is then never on the owner's stack when the tip lets go of it.
#pragma once

#include <windows.h>

#include <string>

#include "kit/geometry.h"
#include "kit/win/gdi_handles.h"
#include "sys/handles.h"

namespace kit {

class ToolTip {
 public:
  ToolTip() = default;
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;
  ~ToolTip();

  // Shows text for the area (client coordinates of owner) after the usual
  // delay; an empty text hides the tip.
  void Show(HWND owner, const Rect& area, const std::wstring& text);
  void Hide();
  // Passes a mouse message of the owner on to the tip.
  void Relay(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
  HWND GetHWND() const { return tip_.get(); }

 private:
  bool Ensure(HWND owner);

  sys::UniqueModule comctl_;
  UniqueWindow tip_;
  HWND owner_ = nullptr;
  std::wstring text_;
};

}  // namespace kit
