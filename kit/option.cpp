/*
 * The selected flag lives in the state bits shared with the base button, so attributes, clicks and
 * painting all read one value. Unknown attributes go on to Button, and so does painting while the
 * option is unselected or has no selected picture.
 */
#include "kit/option.h"

#include "kit/attributes.h"

namespace kit {

Control* Option::GetInterface(std::wstring_view name) {
  return name == L"Option" ? this : Button::GetInterface(name);
}

bool Option::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"selected") {
    const auto on = attr::ParseBool(value);
    if (!on) return false;
    Selected(*on);
    return true;
  }
  if (name == L"selectedimage" || name == L"selectedhotimage") {
    const auto picture = attr::ParsePicture(value);
    if (!picture) return false;
    (name == L"selectedimage" ? selected_image_ : selected_hot_image_) = *picture;
    Invalidate();
    return true;
  }
  return Button::SetAttribute(name, value);
}

void Option::Selected(bool selected) {
  if (selected == IsSelected()) return;
  SetStateFlag(state::kSelected, selected);
  Invalidate();
}

void Option::Activate() {
  Selected(!IsSelected());
  Notify(notify::kClick);
}

void Option::PaintStatusImage(Canvas& canvas) {
  if (IsSelected() && !selected_image_.IsEmpty()) {
    // Pushed counts as hot; without a hot picture the plain selected one is drawn, so a skin may
    // supply only that.
    const bool hot = (GetState() & (state::kHot | state::kPushed)) != 0;
    DrawPicture(canvas, hot && !selected_hot_image_.IsEmpty() ? selected_hot_image_ : selected_image_);
    return;
  }
  Button::PaintStatusImage(canvas);
}

}  // namespace kit
