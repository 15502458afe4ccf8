// Where layout units become pixels. Everything else in the kit works in
// layout units; the Windows layer converts once, here, on the way to the
// screen and back.
#pragma once

#include "kit/geometry.h"

namespace kit {

class Scale {
 public:
  // percent: 100 = one pixel per layout unit.
  explicit Scale(int percent = 100) : percent_(percent > 0 ? percent : 100) {}
  int Percent() const { return percent_; }

  int ToPixels(int units) const;
  Point ToPixels(Point p) const { return {ToPixels(p.x), ToPixels(p.y)}; }
  Size ToPixels(Size s) const { return {ToPixels(s.cx), ToPixels(s.cy)}; }
  Rect ToPixels(const Rect& r) const {
    return {ToPixels(r.left), ToPixels(r.top), ToPixels(r.right), ToPixels(r.bottom)};
  }
  int ToUnits(int pixels) const;
  Point ToUnits(Point p) const { return {ToUnits(p.x), ToUnits(p.y)}; }

 private:
  int percent_;
};

// The scale for a window on a display of this DPI. The layouts are drawn for
// 96 DPI and the pictures exist at 1x only, so today every display gets 100 %.
Scale ScaleForDpi(int dpi);

}  // namespace kit
