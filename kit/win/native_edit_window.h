// The real EDIT window behind an Edit control: a child of the skinned
// window, so typing, selection, IME input and the clipboard are the system's.
// Its notifications reach the paint manager as WM_COMMAND, which hands them
// on through DispatchCommand.
#pragma once

#include <windows.h>

#include <string>

#include "kit/native_edit.h"
#include "kit/scale.h"
#include "kit/win/font_set.h"

namespace kit {

class NativeEditWindow final : public NativeEdit {
 public:
  // fonts and scale: the parent's, read again at each SetBounds (the window
  // may have moved to a display of another scale); they must outlive the edit.
  NativeEditWindow(HWND parent, FontSet& fonts, NativeEditListener& listener, const Scale& scale);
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
  // Takes the default font of the set when it is another than the edit's.
  void UpdateFont();

  NativeEditListener& listener_;
  FontSet& fonts_;
  const Scale& scale_;
  HFONT font_ = nullptr;
  bool settingText_ = false;
  int lineHeight_ = 0;  // of the edit's font; 0 when unknown
};

}  // namespace kit
