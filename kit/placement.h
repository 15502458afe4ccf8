// Where a window goes on its monitor: a window that grows or is centred must
// stay inside the work area (the monitor less the taskbar), at any scale.
#pragma once

#include "kit/geometry.h"

namespace kit {

// rect moved the least so that it lies inside work (both in screen pixels):
// back from the right and bottom edges first, then from the left and top, so
// that a window larger than the work area keeps its title bar on it.
Rect MoveInside(const Rect& rect, const Rect& work);

}  // namespace kit
