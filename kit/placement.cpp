/*
 * Finds one shift per axis; the left and top tests include the shift already made, so those edges
 * win.
 */
#include "kit/placement.h"

namespace kit {

Rect MoveInside(const Rect& rect, const Rect& work) {
  int dx = 0;
  int dy = 0;
  if (rect.right > work.right) dx = work.right - rect.right;
  if (rect.bottom > work.bottom) dy = work.bottom - rect.bottom;
  if (rect.left + dx < work.left) dx = work.left - rect.left;
  if (rect.top + dy < work.top) dy = work.top - rect.top;
  return rect.Offset(dx, dy);
}

}  // namespace kit
