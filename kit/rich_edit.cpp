/*
 * Joins a text, measured at its wrapped width, to a scroll bar that owns the scroll position. A
 * new rectangle or text leads to UpdateScroll, which decides whether the bar shows and gives it
 * the content and view heights. Wheel and keys move the position through SetScrollPos, while mouse
 * presses and moves go to the bar, which reports whether to repaint. PaintText then shifts the
 * text up by that position inside a clip.
 */
#include "kit/rich_edit.h"

#include <algorithm>

#include "kit/attributes.h"
#include "kit/text_style.h"

namespace kit {
namespace {

constexpr int kWheelLines = 3;
constexpr int kWheelStep = 120;

// Virtual keys that scroll (Windows' VK_* values).
constexpr unsigned kVkPageUp = 0x21;
constexpr unsigned kVkPageDown = 0x22;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkDown = 0x28;

}  // namespace

RichEdit::RichEdit() { text_style_ = text_style::kWordBreak | text_style::kEditControl | text_style::kNoPrefix; }

Control* RichEdit::GetInterface(std::wstring_view name) {
  return name == L"RichEdit" ? this : Control::GetInterface(name);
}

bool RichEdit::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"vscrollbar") {
    const auto on = attr::ParseBool(value);
    if (!on) return false;
    has_scroll_bar_ = *on;
    NeedUpdate();
    return true;
  }
  if (name == L"vscrollbarstyle") {
    scroll_bar_.ApplyAttributeList(value);
    NeedUpdate();
    return true;
  }
  // Always read-only, wrapped and without a context menu; these are accepted as such.
  if (name == L"readonly" || name == L"multiline" || name == L"wordwrap" || name == L"rich" || name == L"menu") {
    return attr::ParseBool(value).has_value();
  }
  return Control::SetAttribute(name, value);
}

Rect RichEdit::TextRect() const {
  Rect r = pos_.Deflate(GetTextPadding());
  if (scroll_bar_shown_) r.right -= scroll_bar_.GetWidth();
  return r;
}

void RichEdit::UpdateScroll() {
  ControlHost* host = GetHost();
  // Measuring needs the host, so without one the earlier height and range stay as they are.
  if (host == nullptr) return;
  const Rect inner = pos_.Deflate(GetTextPadding());
  const auto measure = [&](const Rect& r) {
    return GetText().empty() ? 0 : host->Measurer().MeasureText(r, GetText(), GetFont(), text_style_).cy;
  };
  // Cleared first because TextRect subtracts the bar's width while this is set; the first
  // measurement is for the full width.
  scroll_bar_shown_ = false;
  content_height_ = measure(inner);
  if (has_scroll_bar_ && content_height_ > inner.Height()) {
    // Narrower with the bar: measure again.
    scroll_bar_shown_ = true;
    content_height_ = measure(TextRect());
  }
  scroll_bar_.SetRect({inner.right - scroll_bar_.GetWidth(), inner.top, inner.right, inner.bottom});
  // The range is set even when no bar is shown, so the wheel and keys can still scroll a text that
  // is too tall. Setting it also pulls the position back if the text became shorter.
  scroll_bar_.SetRange(content_height_, inner.Height());
}

void RichEdit::SetPos(const Rect& rect) {
  Control::SetPos(rect);
  UpdateScroll();
}

void RichEdit::SetText(const std::wstring& text) {
  if (text == GetText()) return;
  Control::SetText(text);
  // A new text starts at its top instead of at the old text's offset.
  scroll_bar_.SetPos(0);
  UpdateScroll();
}

void RichEdit::SetScrollPos(int pos) {
  const int old = scroll_bar_.GetPos();
  scroll_bar_.SetPos(pos);
  // Compared after the bar has clamped the position, so scrolling on at either end causes no
  // repaint.
  if (scroll_bar_.GetPos() != old) Invalidate();
}

int RichEdit::LineHeight() {
  ControlHost* host = GetHost();
  return host != nullptr ? host->Measurer().MeasureRun(L"", GetFont(), false).cy : 16;
}

void RichEdit::DoEvent(const Event& event) {
  if (event.IsMouse() && !IsMouseEnabled()) {
    Control::DoEvent(event);
    return;
  }
  ControlHost* host = GetHost();
  const bool bar = scroll_bar_shown_;
  bool repaint = false;
  switch (event.type) {
    case EventType::kScrollWheel: {
      const int notches = event.wheel_delta / kWheelStep;
      const int step = notches != 0 ? notches : (event.wheel_delta > 0 ? 1 : event.wheel_delta < 0 ? -1 : 0);
      SetScrollPos(GetScrollPos() - step * kWheelLines * LineHeight());
      return;
    }
    case EventType::kButtonDown:
      if (bar && scroll_bar_.OnButtonDown(event.pt)) {
        repaint = true;
        // Only a thumb drag takes the capture, which keeps the moves and the release coming here
        // when the pointer leaves the control; a press on the track pages once and needs none.
        if (scroll_bar_.IsDragging() && host != nullptr) host->SetCapture(this);
      }
      break;
    case EventType::kMouseMove:
      if (bar) repaint = scroll_bar_.OnMouseMove(event.pt);
      break;
    case EventType::kButtonUp:
      if (bar) repaint = scroll_bar_.OnButtonUp(event.pt);
      if (host != nullptr && host->GetCapture() == this) host->ReleaseCapture();
      break;
    case EventType::kMouseLeave:
      if (bar) repaint = scroll_bar_.OnMouseLeave();
      break;
    case EventType::kContextMenu:
      return;  // no context menu
    case EventType::kKeyDown:
      if (!ScrollByKey(event.key)) Control::DoEvent(event);
      return;
    default:
      Control::DoEvent(event);
      return;
  }
  if (repaint) Invalidate();
}

// With a view 100 high and lines of 16, a page is 84; in a view of 20 it is held at 16, so paging
// still advances.
bool RichEdit::ScrollByKey(unsigned key) {
  const int line = LineHeight();
  // A page keeps one line of the last one in view.
  const int page = std::max(TextRect().Height() - line, line);
  switch (key) {
    case kVkUp: SetScrollPos(GetScrollPos() - line); return true;
    case kVkDown: SetScrollPos(GetScrollPos() + line); return true;
    case kVkPageUp: SetScrollPos(GetScrollPos() - page); return true;
    case kVkPageDown: SetScrollPos(GetScrollPos() + page); return true;
    case kVkHome: SetScrollPos(0); return true;
    // The full height is past the last position; the bar clamps it to the height less the view.
    case kVkEnd: SetScrollPos(content_height_); return true;
    default: return false;
  }
}

void RichEdit::PaintText(Canvas& canvas) {
  if (!GetText().empty()) {
    const Rect view = TextRect();
    // At position 48 a view starting at 10 puts the text's top at -38, and the clip hides what
    // lies above the view.
    const int top = view.top - scroll_bar_.GetPos();
    const Rect full{view.left, top, view.right, top + content_height_};
    canvas.PushClip(view);
    canvas.DrawText(full, GetText(), GetFont(), EffectiveTextColor(), text_style_);
    canvas.PopClip();
  }
  if (scroll_bar_shown_) scroll_bar_.Paint(canvas);
}

}  // namespace kit
