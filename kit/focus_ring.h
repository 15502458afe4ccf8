// The ring around the control that has the keyboard focus: a thin rounded
// outline in the skin's accent, drawn a little outside the control so it
// never covers the control's own picture.
#pragma once

#include "kit/canvas.h"
#include "kit/geometry.h"

namespace kit {

// The accent of the skin's buttons (#EF7F21).
constexpr Argb kFocusRingColour = 0xFFEF7F21;

// The rectangle the ring takes around a control at control, kept inside view
// (the client rectangle) so a control at the window's edge keeps all four
// sides of its ring.
Rect FocusRingRect(const Rect& control, const Rect& view);

void PaintFocusRing(Canvas& canvas, const Rect& control, const Rect& view);

}  // namespace kit
