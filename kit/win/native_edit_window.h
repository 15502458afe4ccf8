// The real EDIT window behind an Edit control: a child of the skinned
// window, so typing, selection, IME input and the clipboard are the system's.
// Its notifications reach the paint manager as WM_COMMAND, which hands them
// on through DispatchCommand.
#pragma once

#include <windows.h>

#include <string>

#include "kit/native_edit.h"
#include "kit/scale.h"

namespace kit {

class NativeEditWindow final : public NativeEdit {
 public:
  // scale: the parent's, read at each SetBounds; it must outlive the edit.
  NativeEditWindow(HWND parent, HFONT font, NativeEditListener& listener, const Scale& scale);
  // The window goes after the current message: it may be the one reporting.
  ~NativeEditWindow() override;
  NativeEditWindow(const NativeEditWindow&) = delete;
  NativeEditWindow& operator=(const NativeEditWindow&) = delete;

  bool IsValid() const { return hwnd_ != nullptr; }
  HWND GetHWND() const { return hwnd_; }

  // WM_COMMAND of the parent: true when it came from one of our edit windows.
  static bool DispatchCommand(WPARAM wParam, LPARAM lParam);

  void SetText(const std::wstring& text) override;
  std::wstring GetText() const override;
  void SetBounds(const Rect& rect) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetReadOnly(bool read_only) override;
  void SetMaxChars(int max_chars) override;
  void SetFocus() override;

 private:
  HWND hwnd_ = nullptr;
  NativeEditListener& listener_;
  const Scale& scale_;
  bool settingText_ = false;
  int lineHeight_ = 0;  // of the edit's font; 0 when unknown
};

}  // namespace kit
