#include "kit/scale.h"

#include <cstdint>

namespace kit {
namespace {

// Rounds a / b (b > 0) to the nearest integer, halves away from zero.
int RoundDiv(std::int64_t a, std::int64_t b) { return static_cast<int>(a >= 0 ? (a + b / 2) / b : (a - b / 2) / b); }

// a / b (b > 0) rounded down.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Scale::Scale(int pixels, int units) : pixels_(pixels > 0 ? pixels : units), units_(units) {}

int Scale::Percent() const { return RoundDiv(static_cast<std::int64_t>(pixels_) * 100, units_); }

bool Scale::Above(int percent) const {
  return static_cast<std::int64_t>(pixels_) * 100 > static_cast<std::int64_t>(percent) * units_;
}

int Scale::ToPixels(int units) const { return RoundDiv(static_cast<std::int64_t>(units) * pixels_, units_); }

int Scale::ToUnits(int pixels) const { return RoundDiv(static_cast<std::int64_t>(pixels) * units_, pixels_); }

int Scale::UnitAt(int pixels) const {
  // An estimate within one of the answer, then the exact step.
  int u = static_cast<int>(FloorDiv(static_cast<std::int64_t>(pixels) * units_, pixels_));
  while (ToPixels(u + 1) <= pixels) ++u;
  while (ToPixels(u) > pixels) --u;
  return u;
}

int Scale::UnitsCovering(int pixels) const {
  int u = static_cast<int>(FloorDiv(static_cast<std::int64_t>(pixels) * units_, pixels_));
  while (ToPixels(u) < pixels) ++u;
  while (ToPixels(u - 1) >= pixels) --u;
  return u;
}

Scale ScaleForDpi(int dpi) { return Scale::ForDpi(dpi); }

}  // namespace kit
