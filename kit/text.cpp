/*
 * Lays formatted text out ahead of painting and matches the mouse against the result. Relayout
 * rebuilds laid_ when the position or the text is set; DoEvent and PaintText then work from that
 * stored layout. Without showhtml the layout stays empty and the label paints the text.
 */
#include "kit/text.h"

#include "kit/text_style.h"

namespace kit {

Text::Text() {
  text_style_ = text_style::kWordBreak;
  SetTextPadding({2, 0, 2, 0});
}

Control* Text::GetInterface(std::wstring_view name) {
  return name == L"Text" ? this : CLabelUI::GetInterface(name);
}

void Text::Relayout() {
  laid_ = FormattedText{};
  // Both indices refer to the links of the old layout and could name a different link in the new
  // one.
  hover_link_ = -1;
  pressed_link_ = -1;
  // Measuring needs a host; without one the layout stays empty until a later SetPos or SetText.
  if (!IsShowHtml() || GetText().empty() || GetHost() == nullptr) return;
  laid_ = LayoutFormattedText(GetHost()->Measurer(), pos_.Deflate(GetTextPadding()), GetText(), GetFont(),
                              GetTextStyle());
}

void Text::SetPos(const Rect& rect) {
  // The base goes first, since Relayout reads pos_.
  CLabelUI::SetPos(rect);
  Relayout();
}

void Text::SetText(const std::wstring& text) {
  CLabelUI::SetText(text);
  Relayout();
}

void Text::DoEvent(const Event& event) {
  if (event.IsMouse() && !IsMouseEnabled()) {
    CLabelUI::DoEvent(event);
    return;
  }
  const int link = LinkAt(laid_, event.pt, static_cast<int>(laid_.links.size()));
  ControlHost* host = GetHost();
  switch (event.type) {
    case EventType::kSetCursor:
      if (host != nullptr) host->SetCursor(link >= 0 && IsEnabled() ? CursorKind::kHand : CursorKind::kArrow);
      return;
    case EventType::kButtonDown:
    case EventType::kDoubleClick:
      if (!IsEnabled() || link < 0) break;
      pressed_link_ = link;
      Invalidate();
      return;
    case EventType::kButtonUp: {
      // The press ends here whether or not a link is followed, and before Notify, so a handler
      // finds none pending.
      const int pressed = pressed_link_;
      pressed_link_ = -1;
      // A link is followed when pressed and released over the same piece.
      if (IsEnabled() && link >= 0 && link == pressed) Notify(notify::kLink, static_cast<std::uintptr_t>(link));
      return;
    }
    case EventType::kMouseMove:
      if (IsEnabled() && link != hover_link_) {
        hover_link_ = link;
        Invalidate();
      }
      return;
    case EventType::kMouseLeave:
      if (hover_link_ != -1) {
        hover_link_ = -1;
        Invalidate();
      }
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void Text::PaintText(Canvas& canvas) {
  if (!IsShowHtml()) {
    CLabelUI::PaintText(canvas);
    return;
  }
  if (GetText().empty()) return;
  ControlHost* host = GetHost();
  const Argb link = host != nullptr ? host->DefaultLinkColor() : 0xFF0000FF;
  const Argb hover = host != nullptr ? host->DefaultLinkHoverColor() : link;
  // The same rectangle Relayout laid the text out in.
  canvas.PushClip(pos_.Deflate(GetTextPadding()));
  PaintFormattedText(canvas, laid_, EffectiveTextColor(), link, hover, hover_link_);
  canvas.PopClip();
}

}  // namespace kit
