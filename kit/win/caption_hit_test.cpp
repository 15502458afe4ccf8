/*
 * Turns a point into a WM_NCHITTEST code by testing the resize margins first and the caption
 * second, so a margin lying over the caption resizes instead of dragging.
 */
#include "kit/win/caption_hit_test.h"

namespace kit {

bool IsClickableInCaption(std::wstring_view className) {
  return className == L"ButtonUI" || className == L"OptionUI" || className == L"EditUI";
}

int CaptionHitTest(const Rect& r, Point pt, const Rect& sizebox, const Rect& caption, bool maximised,
                   const std::function<const Control*()>& controlAt) {
  if (!maximised) {
    // With r.left 0 and sizebox.left 4, x 3 is in the margin and x 4 is not.
    const bool left = pt.x < r.left + sizebox.left;
    const bool right = pt.x > r.right - sizebox.right;
    if (pt.y < r.top + sizebox.top) return left ? hit::kTopLeft : right ? hit::kTopRight : hit::kTop;
    if (pt.y > r.bottom - sizebox.bottom) return left ? hit::kBottomLeft : right ? hit::kBottomRight : hit::kBottom;
    if (left) return hit::kLeft;
    if (right) return hit::kRight;
  }
  if (pt.x >= r.left + caption.left && pt.x < r.right - caption.right && pt.y >= caption.top &&
      pt.y < caption.bottom) {
    const Control* control = controlAt();
    // No control under the point counts as client area, so the window cannot be dragged there.
    if (control == nullptr || IsClickableInCaption(control->GetClass())) return hit::kClient;
    return hit::kCaption;
  }
  return hit::kClient;
}

}  // namespace kit
