/*
 * Classifies a point by trying the resize border first and the caption second, so where the two
 * overlap the border wins. A point that matches neither is client area.
 */
#include "kit/hit_test.h"

#include "kit/control.h"

namespace kit {

bool IsClickableInCaption(std::wstring_view class_name) {
  return class_name == L"ButtonUI" || class_name == L"OptionUI" || class_name == L"EditUI";
}

int SizeBoxHit(const Rect& r, const Rect& box, Point pt, bool maximised) {
  if (maximised) return 0;
  // With r.left 0 and a left margin of 4, x 3 is on the border and x 4 is not. The top and bottom
  // strips are tested before the sides, so corners get their diagonal codes.
  const bool left = pt.x < r.left + box.left;
  const bool right = pt.x > r.right - box.right;
  if (pt.y < r.top + box.top) return left ? hit::kTopLeft : right ? hit::kTopRight : hit::kTop;
  if (pt.y > r.bottom - box.bottom) return left ? hit::kBottomLeft : right ? hit::kBottomRight : hit::kBottom;
  if (left) return hit::kLeft;
  if (right) return hit::kRight;
  return 0;
}

bool InCaption(const Rect& r, const Rect& caption, Point pt) {
  return pt.x >= r.left + caption.left && pt.x < r.right - caption.right && pt.y >= caption.top &&
         pt.y < caption.bottom;
}

int NonClientHit(const Rect& client, const Rect& sizebox, const Rect& caption, Point pt, bool maximised,
                 const Control* control) {
  if (const int border = SizeBoxHit(client, sizebox, pt, maximised)) return border;
  if (InCaption(client, caption, pt)) {
    if (control == nullptr || IsClickableInCaption(control->GetClass())) return hit::kClient;
    return hit::kCaption;
  }
  return hit::kClient;
}

}  // namespace kit
