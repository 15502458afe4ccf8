// A one-line text field. While it has the focus a real edit window (from the
// host) lies over it, so typing, selection, IME input and the clipboard are
// the system's; otherwise the control paints its text itself. Raises
// "textchanged" for each change the user makes, "return" for Enter (the text
// is confirmed; the editing goes on) and "killfocus" when editing ends.
#pragma once

#include <memory>

#include "kit/label.h"
#include "kit/native_edit.h"
#include "kit/state_pictures.h"

namespace kit {

class Edit : public CLabelUI, private NativeEditListener {
 public:
  Edit();
  ~Edit() override;
  std::wstring_view GetClass() const override { return L"EditUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void DoEvent(const Event& event) override;
  void SetPos(const Rect& rect) override;
  void SetText(const std::wstring& text) override;
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;

  bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  int GetMaxChars() const { return max_chars_; }
  void SetMaxChars(int max_chars);
  // Whether the edit window is up.
  bool IsEditing() const { return editing_; }
  // Where the edit window lies: the control less its text padding.
  Rect EditRect() const { return pos_.Deflate(GetTextPadding()); }

 protected:
  void PaintStatusImage(Canvas& canvas) override;
  void PaintText(Canvas& canvas) override;

 private:
  void OnNativeTextChanged(const std::wstring& text) override;
  void OnNativeKillFocus() override;
  void BeginEdit();
  void EndEdit();

  std::unique_ptr<NativeEdit> native_;
  bool editing_ = false;
  bool read_only_ = false;
  int max_chars_ = 255;
  StatePictures pictures_;
};

}  // namespace kit
