/*
 * Turns mouse and keyboard input into clicks and picks the picture or background colour that shows
 * the button's state. A press sets the pushed flag and takes the mouse capture, moves under
 * capture keep the flag in step with the pointer, and the release drops both and may call
 * Activate. The flags live in Control and painting reads them afresh, so a change of look needs an
 * Invalidate.
 */
#include "kit/button.h"

#include "kit/attributes.h"
#include "kit/text_style.h"

namespace kit {
namespace {

constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkSpace = 0x20;

}  // namespace

// Replaces the whole style, so bits set by the base constructor do not remain.
Button::Button() { text_style_ = text_style::kSingleLine | text_style::kVCenter | text_style::kCenter; }

Control* Button::GetInterface(std::wstring_view name) {
  return name == L"Button" ? this : CLabelUI::GetInterface(name);
}

bool Button::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (pictures_.SetAttribute(name, value)) {
    Invalidate();
    return true;
  }
  Argb* colour = name == L"hotbkcolor"         ? &hot_bk_color_
                 : name == L"pushedbkcolor"    ? &pushed_bk_color_
                                               : nullptr;
  if (colour != nullptr) {
    const auto parsed = attr::ParseColor(value);
    // A known name with a bad colour ends here: the old colour stays and the label is not asked.
    if (!parsed) return false;
    *colour = *parsed;
    Invalidate();
    return true;
  }
  return CLabelUI::SetAttribute(name, value);
}

void Button::DoEvent(const Event& event) {
  if (event.IsMouse() && !IsMouseEnabled()) {
    CLabelUI::DoEvent(event);
    return;
  }
  if (TrackHot(event)) return;
  ControlHost* host = GetHost();
  const bool captured = host != nullptr && host->GetCapture() == this;
  switch (event.type) {
    case EventType::kButtonDown:
    // Windows sends the second press of a quick pair as a double click, so it must count as a
    // press or that click would be lost.
    case EventType::kDoubleClick:
      if (!IsEnabled() || !pos_.Contains(event.pt)) return;
      SetStateFlag(state::kPushed, true);
      if (host != nullptr) host->SetCapture(this);
      Invalidate();
      return;
    case EventType::kMouseMove:
      // While held, the button looks pushed only with the mouse over it.
      if (captured) {
        SetStateFlag(state::kPushed, pos_.Contains(event.pt));
        Invalidate();
      }
      return;
    case EventType::kButtonUp: {
      // Read before the flag is cleared, because the click test below still needs it.
      const bool pushed = (GetState() & state::kPushed) != 0;
      SetStateFlag(state::kPushed, false);
      if (!captured) {
        if (pushed) Invalidate();
        return;
      }
      host->ReleaseCapture();
      const bool inside = pos_.Contains(event.pt) && pushed;
      Invalidate();
      // Activate runs last, after flag and capture are reset, so handlers of the click see a
      // released button and no member is used after them.
      if (inside && IsEnabled()) Activate();
      return;
    }
    case EventType::kKeyDown:
      if (IsEnabled() && (event.key == kVkReturn || event.key == kVkSpace)) Activate();
      return;
    case EventType::kSetCursor:
      if (host != nullptr) host->SetCursor(CursorKind::kArrow);
      return;
    default:
      CLabelUI::DoEvent(event);
      return;
  }
}

void Button::SetEnabled(bool enabled) {
  // Gives the capture back first; otherwise a button disabled while held would go on receiving the
  // mouse.
  if (!enabled && GetHost() != nullptr && GetHost()->GetCapture() == this) GetHost()->ReleaseCapture();
  CLabelUI::SetEnabled(enabled);
}

void Button::SetHotBkColor(Argb c) {
  hot_bk_color_ = c;
  Invalidate();
}
void Button::SetPushedBkColor(Argb c) {
  pushed_bk_color_ = c;
  Invalidate();
}

void Button::Activate() { Notify(notify::kClick); }

void Button::PaintBkColor(Canvas& canvas) {
  Argb colour = GetBkColor();
  // A pushed button without a pushed colour falls back to the hot colour, then to the normal one.
  if ((GetState() & state::kPushed) && pushed_bk_color_ != 0) colour = pushed_bk_color_;
  else if ((GetState() & (state::kHot | state::kPushed)) && hot_bk_color_ != 0) colour = hot_bk_color_;
  if (colour == 0) return;
  if (GetBorderRound().cx > 0 || GetBorderRound().cy > 0) canvas.FillRoundRect(pos_, GetBorderRound(), colour);
  else canvas.FillRect(pos_, colour);
}

void Button::PaintStatusImage(Canvas& canvas) { DrawPicture(canvas, pictures_.For(GetState())); }

}  // namespace kit
