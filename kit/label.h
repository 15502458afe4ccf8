// A text: plain by default, formatted ("showhtml") on request; its width can
// follow its text ("autocalcwidth"). A plain one-line text that does not fit
// ends in an ellipsis, and its tool tip shows the whole of it.
#pragma once

#include "kit/control.h"

namespace kit {

class CLabelUI : public Control {
 public:
  CLabelUI();
  std::wstring_view GetClass() const override { return L"LabelUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;
  Size EstimateSize(Size available) override;
  void SetText(const std::wstring& text) override;
  bool CanShrink() const override { return auto_calc_width_; }
  std::wstring HoverText() override;
  // Whether a plain one-line text is wider than its room: the text area
  // and the right padding.
  bool IsTextCut();

  bool IsAutoCalcWidth() const { return auto_calc_width_; }
  void SetAutoCalcWidth(bool on);
  bool IsShowHtml() const { return show_html_; }
  void SetShowHtml(bool on);

 protected:
  void PaintText(Canvas& canvas) override;

 private:
  Rect TextRoom() const;

  bool auto_calc_width_ = false;
  bool show_html_ = false;
};

}  // namespace kit
