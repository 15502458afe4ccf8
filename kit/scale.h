// Where layout units become pixels. Everything else in the kit works in
// layout units; the Windows layer converts once, here, on the way to the
// screen and back.
#pragma once

#include "kit/geometry.h"

namespace kit {

// Pixels per layout unit as a ratio: the layouts are drawn for 96 DPI, so a
// window at 144 DPI has 144 / 96 = 1.5 pixels per unit.
class Scale {
 public:
  // percent: 100 = one pixel per layout unit.
  explicit Scale(int percent = 100) : Scale(percent, 100) {}
  // The scale of a display of this DPI (96 = 100 %; anything else in proportion).
  static Scale ForDpi(int dpi) { return Scale(dpi, 96); }

  int Percent() const;
  bool IsIdentity() const { return pixels_ == units_; }
  // More than this many percent.
  bool Above(int percent) const;

  // Nearest pixel, halves away from zero. Edges convert alone, so shapes that
  // share an edge in units share it in pixels.
  int ToPixels(int units) const;
  Point ToPixels(Point p) const { return {ToPixels(p.x), ToPixels(p.y)}; }
  Size ToPixels(Size s) const { return {ToPixels(s.cx), ToPixels(s.cy)}; }
  Rect ToPixels(const Rect& r) const {
    return {ToPixels(r.left), ToPixels(r.top), ToPixels(r.right), ToPixels(r.bottom)};
  }
  // Nearest unit.
  int ToUnits(int pixels) const;
  Point ToUnits(Point p) const { return {ToUnits(p.x), ToUnits(p.y)}; }
  // The unit whose pixels hold this pixel: the largest u with ToPixels(u) <=
  // pixels. A pixel lies in a rectangle's pixels exactly when its unit lies in
  // the rectangle, which is what hit testing needs.
  int UnitAt(int pixels) const;
  Point UnitAt(Point p) const { return {UnitAt(p.x), UnitAt(p.y)}; }
  // The fewest units whose pixels hold this many: the smallest u with
  // ToPixels(u) >= pixels, so measured text never loses a pixel.
  int UnitsCovering(int pixels) const;
  Size UnitsCovering(Size s) const { return {UnitsCovering(s.cx), UnitsCovering(s.cy)}; }

 private:
  Scale(int pixels, int units);
  int pixels_;  // this many pixels ...
  int units_;   // ... per this many units
};

// The scale for a window on a display of this DPI.
Scale ScaleForDpi(int dpi);

}  // namespace kit
