/*
 * Stacks the children down the inner rectangle. The base takes the new position first; floating
 * children are placed after the stack.
 */
#include "kit/vertical_layout.h"

#include "kit/box_layout.h"

namespace kit {

Control* VerticalLayout::GetInterface(std::wstring_view name) {
  return name == L"VerticalLayout" ? this : Container::GetInterface(name);
}

void VerticalLayout::SetPos(const Rect& rect) {
  Control::SetPos(rect);
  LayoutBox(items_, InnerRect(), GetChildPadding(), BoxAxis::kVertical);
  PlaceFloatingChildren();
}

}  // namespace kit
