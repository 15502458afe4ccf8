// A word-wrapping text that may hold formatted text with links ("showhtml");
// a click on a link raises "link" with the link's index as wparam.
#pragma once

#include "kit/formatted_text.h"
#include "kit/label.h"

namespace kit {

class Text : public CLabelUI {
 public:
  Text();
  std::wstring_view GetClass() const override { return L"TextUI"; }
  Control* GetInterface(std::wstring_view name) override;
  void DoEvent(const Event& event) override;
  void SetPos(const Rect& rect) override;
  void SetText(const std::wstring& text) override;
  bool WantsSetCursor() const override { return IsEnabled() && !laid_.links.empty(); }

  // Links of the laid-out text (hit areas and targets).
  const std::vector<TextLink>& Links() const { return laid_.links; }
  // The laid-out runs; a link's words are the runs that carry its index.
  const std::vector<TextRun>& Runs() const { return laid_.runs; }
  int GetHoverLink() const { return hover_link_; }

 protected:
  void PaintText(Canvas& canvas) override;

 private:
  void Relayout();

  FormattedText laid_;
  int hover_link_ = -1;
  int pressed_link_ = -1;
};

}  // namespace kit
