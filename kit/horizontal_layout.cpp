/*
 * Hands the rectangle to Control first, then lays items_ out along the horizontal axis and places
 * floating children last.
 */
#include "kit/horizontal_layout.h"

#include "kit/box_layout.h"

namespace kit {

Control* HorizontalLayout::GetInterface(std::wstring_view name) {
  return name == L"HorizontalLayout" ? this : Container::GetInterface(name);
}

void HorizontalLayout::SetPos(const Rect& rect) {
  Control::SetPos(rect);
  LayoutBox(items_, InnerRect(), GetChildPadding(), BoxAxis::kHorizontal);
  PlaceFloatingChildren();
}

}  // namespace kit
