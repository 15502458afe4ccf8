// A read-only text that wraps at its width and scrolls vertically with a
// skinned scroll bar (mouse wheel, thumb drag, paging on the track, and with
// the focus the arrow keys, Page Up/Down, Home and End). Used for long texts
// such as the user agreement.
#pragma once

#include "kit/control.h"
#include "kit/scroll_bar.h"

namespace kit {

class RichEdit : public Control {
 public:
  RichEdit();
  std::wstring_view GetClass() const override { return L"RichEditUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void SetPos(const Rect& rect) override;
  void SetText(const std::wstring& text) override;
  void DoEvent(const Event& event) override;

  ScrollBar& VerticalScrollBar() { return scroll_bar_; }
  bool HasVerticalScrollBar() const { return has_scroll_bar_; }
  int GetScrollPos() const { return scroll_bar_.GetPos(); }
  void SetScrollPos(int pos);
  // The wrapped text's height at the current width.
  int GetContentHeight() const { return content_height_; }
  // Where the text is drawn before scrolling: the control less its text
  // padding and the scroll bar when one is shown.
  Rect TextRect() const;

 protected:
  void PaintText(Canvas& canvas) override;

 private:
  // The arrow keys, Page Up/Down, Home and End; false for other keys.
  bool ScrollByKey(unsigned key);
  // Measures the text again and places the scroll bar.
  void UpdateScroll();
  int LineHeight();

  ScrollBar scroll_bar_;
  bool has_scroll_bar_ = false;
  bool scroll_bar_shown_ = false;
  int content_height_ = 0;
};

}  // namespace kit
