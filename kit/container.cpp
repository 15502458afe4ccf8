/*
 * Owns child controls and passes layout, painting, hit testing, name search and window membership
 * down to them. SetPos stores the container's own rectangle first, then places the normal children
 * inside the inset and the floating ones relative to the outer corner. Painting and hit testing
 * walk the same list in opposite directions, so the child painted last is the first one found
 * under the mouse. Hidden children are skipped in layout and painting.
 */
#include "kit/container.h"

#include <algorithm>

#include "kit/attributes.h"

namespace kit {

Control* Container::GetInterface(std::wstring_view name) {
  return name == L"Container" ? this : Control::GetInterface(name);
}

Control* Container::Add(std::unique_ptr<Control> child) {
  if (!child) return nullptr;
  Control* raw = child.get();
  items_.push_back(std::move(child));
  // The child is already in the list here; joining the host also hands the window to the child's
  // own subtree.
  raw->SetHost(GetHost(), this);
  NeedUpdate();
  return raw;
}

bool Container::Remove(Control* child) {
  const auto it = std::find_if(items_.begin(), items_.end(), [child](const auto& p) { return p.get() == child; });
  if (it == items_.end()) return false;
  // The host must hear of the child while it still exists, because erase destroys it and the
  // pointer dangles from then on.
  if (GetHost() != nullptr) GetHost()->ReapControl(child);
  items_.erase(it);
  NeedUpdate();
  return true;
}

Control* Container::GetItemAt(int index) const {
  return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int Container::GetItemIndex(const Control* child) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (items_[static_cast<size_t>(i)].get() == child) return i;
  }
  return -1;
}

void Container::SetInset(const Rect& inset) {
  inset_ = inset;
  NeedUpdate();
}

void Container::SetChildPadding(int padding) {
  child_padding_ = padding;
  NeedUpdate();
}

void Container::SetHost(ControlHost* host, Control* parent) {
  Control::SetHost(host, parent);
  // The virtual call recurses, so a whole subtree built without a window joins it in one go.
  for (auto& item : items_) item->SetHost(host, this);
}

Control* Container::FindByName(std::wstring_view name) {
  if (Control* self = Control::FindByName(name)) return self;
  // Searches depth first in list order; with duplicate names the first match wins.
  for (auto& item : items_) {
    if (Control* found = item->FindByName(name)) return found;
  }
  return nullptr;
}

Control* Container::FindAt(Point pt) {
  if (!IsVisible() || !pos_.Contains(pt)) return nullptr;
  // Floating children first, then the others; later siblings lie above.
  for (bool floating : {true, false}) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if ((*it)->IsFloat() != floating) continue;
      // Normal children are clipped to the inner rectangle when painted, so a point on the inset
      // must not hit them.
      if (!floating && !InnerRect().Contains(pt)) continue;
      if (Control* found = (*it)->FindAt(pt)) return found;
    }
  }
  return this;
}

bool Container::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"inset") {
    const auto r = attr::ParseRect(value);
    if (r) SetInset(*r);
    return r.has_value();
  }
  if (name == L"childpadding") {
    const auto v = attr::ParseInt(value);
    if (v) SetChildPadding(*v);
    return v.has_value();
  }
  return Control::SetAttribute(name, value);
}

void Container::SetPos(const Rect& rect) {
  // Must come first, since InnerRect reads pos_. It returns early for an unchanged rectangle, but
  // the children are still placed again, as their own wishes may have changed.
  Control::SetPos(rect);
  const Rect inner = InnerRect();
  for (auto& item : items_) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    const Rect pad = item->GetPadding();
    const Size want = item->EstimateSize({inner.Width(), inner.Height()});
    const int left = inner.left + pad.left;
    const int top = inner.top + pad.top;
    // A wish of 0 fills the space left: with inner 0 to 200 and padding 10 on both sides the child
    // spans 10 to 190; a wish of 50 gives 10 to 60.
    const int width = want.cx > 0 ? want.cx : inner.right - pad.right - left;
    const int height = want.cy > 0 ? want.cy : inner.bottom - pad.bottom - top;
    item->SetPos({left, top, left + std::max(width, 0), top + std::max(height, 0)});
  }
  PlaceFloatingChildren();
}

void Container::PlaceFloatingChildren() {
  for (auto& item : items_) {
    if (!item->IsVisible() || !item->IsFloat()) continue;
    const Rect fp = item->GetFloatPos();
    const Size want = item->EstimateSize({pos_.Width(), pos_.Height()});
    // The size wish wins over the float rectangle. With the container at (100, 50), float position
    // (20, 10, 120, 40) and no wish, the child gets (120, 60, 220, 90).
    const int width = want.cx > 0 ? want.cx : fp.Width();
    const int height = want.cy > 0 ? want.cy : fp.Height();
    const int left = pos_.left + fp.left;
    const int top = pos_.top + fp.top;
    item->SetPos({left, top, left + std::max(width, 0), top + std::max(height, 0)});
  }
}

void Container::DoPaint(Canvas& canvas, const Rect& dirty) {
  if (pos_.Intersect(dirty).IsEmpty()) return;
  Control::DoPaint(canvas, dirty);
  // The others first, floating children above them.
  for (bool floating : {false, true}) {
    const Rect clip = floating ? pos_ : InnerRect();
    canvas.PushClip(clip);
    for (auto& item : items_) {
      // Children see only the part of the dirty area inside the clip; when that is empty,
      // Control::DoPaint returns at once.
      if (item->IsVisible() && item->IsFloat() == floating) item->DoPaint(canvas, dirty.Intersect(clip));
    }
    canvas.PopClip();
  }
}

}  // namespace kit
