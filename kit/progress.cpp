/*
 * Keeps a value within a range and turns it into a rectangle that clips the foreground picture.
 * The setters for the range pass the stored value through SetValue again, so painting can rely on
 * it being in range. Each change asks for a repaint.
 */
#include "kit/progress.h"

#include <algorithm>
#include <cstdint>

#include "kit/attributes.h"

namespace kit {

Control* Progress::GetInterface(std::wstring_view name) {
  return name == L"Progress" ? this : CLabelUI::GetInterface(name);
}

bool Progress::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"min" || name == L"max" || name == L"value") {
    const auto n = attr::ParseInt(value);
    if (!n) return false;
    // Order matters: a value of 150 given before a max of 200 is cut to the default 100 and stays
    // there.
    if (name == L"min") SetMinValue(*n);
    else if (name == L"max") SetMaxValue(*n);
    else SetValue(*n);
    return true;
  }
  if (name == L"hor") {
    const auto on = attr::ParseBool(value);
    if (!on) return false;
    SetHorizontal(*on);
    return true;
  }
  if (name == L"foreimage") {
    const auto picture = attr::ParsePicture(value);
    if (!picture) return false;
    SetForeImage(*picture);
    return true;
  }
  return CLabelUI::SetAttribute(name, value);
}

void Progress::SetMinValue(int v) {
  min_ = v;
  SetValue(value_);
  // SetValue repaints only when the value changes, but a new range moves the fill even when the
  // value stands.
  Invalidate();
}

void Progress::SetMaxValue(int v) {
  max_ = v;
  SetValue(value_);
  Invalidate();
}

void Progress::SetValue(int v) {
  const int clamped = max_ > min_ ? std::clamp(v, min_, max_) : min_;
  if (clamped == value_) return;
  value_ = clamped;
  Invalidate();
}

void Progress::SetHorizontal(bool horizontal) {
  horizontal_ = horizontal;
  Invalidate();
}

void Progress::SetForeImage(const Picture& picture) {
  fore_image_ = picture;
  Invalidate();
}

Rect Progress::ForeRect() const {
  if (max_ <= min_) return {pos_.left, pos_.top, pos_.left, pos_.top};
  const std::int64_t range = max_ - min_;
  const std::int64_t done = value_ - min_;
  Rect r = pos_;
  if (horizontal_) {
    // The 64-bit done keeps the product from overflowing: 200 wide at 25 of 0..100 gives 200 * 25
    // / 100 = 50.
    r.right = r.left + static_cast<int>(pos_.Width() * done / range);
  } else {
    r.top = r.bottom - static_cast<int>(pos_.Height() * done / range);  // fills from the bottom
  }
  return r;
}

void Progress::PaintStatusImage(Canvas& canvas) {
  const Rect fore = ForeRect();
  if (fore.IsEmpty() || fore_image_.IsEmpty()) return;
  // The foreground is laid over the whole bar and shows through the reached part.
  canvas.PushClip(fore);
  DrawPicture(canvas, fore_image_);
  canvas.PopClip();
}

}  // namespace kit
