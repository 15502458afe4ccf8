/*
 * Converts between a content position and a thumb place on the track. SetRange and SetPos keep the
 * position between 0 and the content less the view, and ThumbRect derives the thumb from it each
 * time, for painting as well as hit testing. A drag runs from OnButtonDown through OnMouseMove to
 * OnButtonUp, with the grab offset kept between them.
 */
#include "kit/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "kit/attributes.h"

namespace kit {
namespace {

constexpr int kMinThumb = 16;

}  // namespace

bool ScrollBar::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"width") {
    const auto n = attr::ParseInt(value);
    if (!n) return false;
    SetWidth(*n);
    return true;
  }
  Picture* picture = name == L"thumbnormalimage"   ? &thumb_normal_
                     : name == L"thumbhotimage"    ? &thumb_hot_
                     : name == L"thumbpushedimage" ? &thumb_pushed_
                                                   : nullptr;
  if (picture != nullptr) {
    const auto parsed = attr::ParsePicture(value);
    if (!parsed) return false;
    *picture = *parsed;
    return true;
  }
  if (name == L"thumbcolor" || name == L"bkcolor") {
    const auto c = attr::ParseColor(value);
    if (!c) return false;
    (name == L"thumbcolor" ? thumb_colour_ : bk_colour_) = *c;
    return true;
  }
  // An unreadable value yields an empty optional, which doesn't equal false, so it is refused just
  // like "true".
  if (name == L"showbutton1" || name == L"showbutton2") return attr::ParseBool(value) == false;
  return false;
}

void ScrollBar::ApplyAttributeList(std::wstring_view list) {
  // Results are ignored, so one bad entry doesn't stop the rest of the list.
  for (const auto& [name, value] : attr::ParseAttributeList(list)) SetAttribute(name, value);
}

void ScrollBar::SetRange(int content, int view) {
  content_ = std::max(content, 0);
  view_ = std::max(view, 0);
  SetPos(pos_);
}

void ScrollBar::SetPos(int pos) { pos_ = std::clamp(pos, 0, GetMaxPos()); }

int ScrollBar::TrackSpan() const {
  const Rect thumb = ThumbRect();
  return std::max(rect_.Height() - thumb.Height(), 0);
}

Rect ScrollBar::ThumbRect() const {
  // This exit also keeps the divisions by the content height and the largest position below from
  // dividing by zero.
  if (!IsNeeded() || rect_.Height() <= 0) return {rect_.left, rect_.top, rect_.right, rect_.top};
  const int track = rect_.Height();
  int length = static_cast<int>(static_cast<std::int64_t>(track) * view_ / content_);
  // The thumb is at least 16 long, or the whole track if that is shorter: a track of 200 showing
  // 100 of 4000 gives 5, raised to 16.
  length = std::min(std::max(length, std::min(kMinThumb, track)), track);
  const int span = track - length;
  const int top = rect_.top + static_cast<int>(static_cast<std::int64_t>(span) * pos_ / GetMaxPos());
  return {rect_.left, top, rect_.right, top + length};
}

bool ScrollBar::OnButtonDown(Point pt) {
  if (!IsNeeded() || !rect_.Contains(pt)) return false;
  const Rect thumb = ThumbRect();
  if (thumb.Contains(pt)) {
    dragging_ = true;
    drag_offset_ = pt.y - thumb.top;
    return true;
  }
  // The position moves by one view height, and SetPos stops it at the ends.
  SetPos(pt.y < thumb.top ? pos_ - view_ : pos_ + view_);
  return true;
}

bool ScrollBar::OnMouseMove(Point pt) {
  if (dragging_) {
    const int span = TrackSpan();
    if (span <= 0) return false;
    const int offset = pt.y - drag_offset_ - rect_.top;
    const std::int64_t scaled = static_cast<std::int64_t>(offset) * GetMaxPos();
    const int old = pos_;
    // Reverses ThumbRect, rounding to nearest: with a span of 150 and a largest position of 300,
    // an offset of 75 gives (22500 + 75) / 150 = 150. The half takes the sign of the product
    // because integer division truncates towards zero.
    SetPos(static_cast<int>((scaled + (scaled >= 0 ? span / 2 : -span / 2)) / span));
    return pos_ != old;
  }
  const bool hot = ThumbRect().Contains(pt);
  if (hot == hot_) return false;
  hot_ = hot;
  return true;
}

bool ScrollBar::OnButtonUp(Point pt) {
  if (!dragging_) return false;
  dragging_ = false;
  // Moves during a drag leave the hot flag alone, so it is worked out afresh from where the
  // pointer was released.
  hot_ = ThumbRect().Contains(pt);
  return true;
}

bool ScrollBar::OnMouseLeave() {
  if (!hot_ || dragging_) return false;
  hot_ = false;
  return true;
}

void ScrollBar::Paint(Canvas& canvas) const {
  if (!IsNeeded()) return;
  if (bk_colour_ != 0) canvas.FillRect(rect_, bk_colour_);
  const Rect thumb = ThumbRect();
  // A missing pushed picture falls back to the hot one, then to the normal one; the thumb colour
  // is used only if the picture chosen is empty.
  const Picture& picture = dragging_ && !thumb_pushed_.IsEmpty() ? thumb_pushed_
                           : (hot_ || dragging_) && !thumb_hot_.IsEmpty() ? thumb_hot_
                                                                          : thumb_normal_;
  if (!picture.IsEmpty()) canvas.DrawPicture(thumb, picture);
  else if (thumb_colour_ != 0) canvas.FillRect(thumb, thumb_colour_);
}

}  // namespace kit
