/*
 * Computes and draws the focus outline, skipping it when nothing of it lies inside the view.
 */
#include "kit/focus_ring.h"

namespace kit {
namespace {

constexpr int kGap = 2;  // units between the control and the ring
constexpr int kWidth = 1;
constexpr Size kRound{6, 6};

}  // namespace

Rect FocusRingRect(const Rect& control, const Rect& view) {
  // Each side moves out by 3: left 10 becomes 7, right 50 becomes 53. A left of 0 becomes -3,
  // which Intersect brings back to 0.
  const Rect around{control.left - kGap - kWidth, control.top - kGap - kWidth, control.right + kGap + kWidth,
                    control.bottom + kGap + kWidth};
  return around.Intersect(view);
}

void PaintFocusRing(Canvas& canvas, const Rect& control, const Rect& view) {
  const Rect ring = FocusRingRect(control, view);
  if (!ring.IsEmpty()) canvas.DrawBorder(ring, kWidth, kRound, kFocusRingColour);
}

}  // namespace kit
