/*
 * Measures and paints a text, choosing between the plain and the formatted path by show_html_.
 * PaintText and HoverText both ask IsTextCut, so the ellipsis style and the fallback tip depend on
 * the same test. Measuring needs a host: without one the size is the base class's and no text
 * counts as cut.
 */
#include "kit/label.h"

#include "kit/attributes.h"
#include "kit/formatted_text.h"
#include "kit/text_style.h"

namespace kit {

CLabelUI::CLabelUI() { text_style_ = text_style::kVCenter | text_style::kSingleLine; }

Control* CLabelUI::GetInterface(std::wstring_view name) {
  return name == L"Label" ? this : Control::GetInterface(name);
}

bool CLabelUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"autocalcwidth" || name == L"showhtml") {
    const auto on = attr::ParseBool(value);
    if (!on) return false;
    if (name == L"autocalcwidth") SetAutoCalcWidth(*on);
    else SetShowHtml(*on);
    return true;
  }
  return Control::SetAttribute(name, value);
}

Size CLabelUI::EstimateSize(Size available) {
  Size size = Control::EstimateSize(available);
  if (!auto_calc_width_ || GetHost() == nullptr) return size;
  // One line, as wide as the text wants.
  const Rect& pad = GetTextPadding();
  // Far larger than a usual label, so the width comes from the text and not from the space
  // available.
  const Rect area{0, 0, 9999, 9999};
  // Word wrap is taken out and a single line forced, or the result could be the width of a wrapped
  // paragraph.
  const unsigned style = (GetTextStyle() & ~text_style::kWordBreak) | text_style::kSingleLine;
  TextMeasurer& measurer = GetHost()->Measurer();
  const int text_width = show_html_ ? LayoutFormattedText(measurer, area, GetText(), GetFont(), style).size.cx
                                    : measurer.MeasureText(area, GetText(), GetFont(), style).cx;
  // A text 80 wide with side paddings 5 and 7 gives 92. The height stays as the base class
  // estimated it.
  size.cx = text_width + pad.left + pad.right;
  return size;
}

void CLabelUI::SetText(const std::wstring& text) {
  if (text == GetText()) return;
  Control::SetText(text);
  // With automatic width a new text means a new size, so the layout has to run again.
  if (auto_calc_width_) NeedUpdate();
}

void CLabelUI::SetAutoCalcWidth(bool on) {
  auto_calc_width_ = on;
  NeedUpdate();
}

void CLabelUI::SetShowHtml(bool on) {
  show_html_ = on;
  Invalidate();
}

void CLabelUI::PaintText(Canvas& canvas) {
  if (GetText().empty()) return;
  const Rect area = pos_.Deflate(GetTextPadding());
  const Argb colour = EffectiveTextColor();
  if (show_html_) {
    const FormattedText laid = LayoutFormattedText(canvas, area, GetText(), GetFont(), GetTextStyle());
    const Argb link = GetHost() != nullptr ? GetHost()->DefaultLinkColor() : colour;
    // Formatted text gets no ellipsis, so whatever exceeds the padded area is clipped instead.
    canvas.PushClip(area);
    PaintFormattedText(canvas, laid, colour, link, link, -1);
    canvas.PopClip();
  } else if (IsTextCut()) {
    canvas.DrawText(TextRoom(), GetText(), GetFont(), colour, GetTextStyle() | text_style::kEndEllipsis);
  } else {
    canvas.DrawText(area, GetText(), GetFont(), colour, GetTextStyle());
  }
}

// A text may run into its right padding (skins size some fields that way);
// past the control's edge it is cut.
Rect CLabelUI::TextRoom() const {
  // With pos_ from 0 to 100 and side paddings 10 and 20, the room runs from 10 to 100: a text 85
  // wide is not cut, one 95 wide is.
  Rect room = pos_.Deflate(GetTextPadding());
  room.right = pos_.right;
  return room;
}

bool CLabelUI::IsTextCut() {
  if (show_html_ || GetText().empty() || GetHost() == nullptr) return false;
  if ((GetTextStyle() & text_style::kSingleLine) == 0) return false;
  const Rect unbounded{0, 0, 99999, 99999};
  return GetHost()->Measurer().MeasureText(unbounded, GetText(), GetFont(), GetTextStyle()).cx > TextRoom().Width();
}

std::wstring CLabelUI::HoverText() {
  // A tool tip that was set wins, whether or not the text is cut.
  if (!GetToolTip().empty()) return GetToolTip();
  return IsTextCut() ? GetText() : std::wstring();
}

}  // namespace kit
