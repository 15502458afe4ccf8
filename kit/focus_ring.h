// The ring around the control that has the keyboard focus: a thin rounded
// outline in the skin's accent, drawn a little outside the control so it
// never covers the control's own picture.
#pragma once

#include "kit/canvas.h"
#include "kit/geometry.h"

namespace kit {

// The accent of the skin's buttons (#EF7F21).
constexpr Argb kFocusRingColour = 0xFFEF7F21;

// The rectangle the ring takes for a control at control (what must be
// repainted when the ring comes or goes).
Rect FocusRingRect(const Rect& control);

void PaintFocusRing(Canvas& canvas, const Rect& control);

}  // namespace kit
