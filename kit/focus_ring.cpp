#include "kit/focus_ring.h"

namespace kit {
namespace {

constexpr int kGap = 2;  // units between the control and the ring
constexpr int kWidth = 1;
constexpr Size kRound{6, 6};

}  // namespace

Rect FocusRingRect(const Rect& control) {
  return Rect{control.left - kGap - kWidth, control.top - kGap - kWidth, control.right + kGap + kWidth,
              control.bottom + kGap + kWidth};
}

void PaintFocusRing(Canvas& canvas, const Rect& control) {
  canvas.DrawBorder(FocusRingRect(control), kWidth, kRound, kFocusRingColour);
}

}  // namespace kit
