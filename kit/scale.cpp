#include "kit/scale.h"

#include <cstdint>

namespace kit {
namespace {

// Rounds a / b to the nearest integer, halves away from zero.
int RoundDiv(std::int64_t a, std::int64_t b) { return static_cast<int>(a >= 0 ? (a + b / 2) / b : (a - b / 2) / b); }

}  // namespace

int Scale::ToPixels(int units) const { return RoundDiv(static_cast<std::int64_t>(units) * percent_, 100); }

int Scale::ToUnits(int pixels) const { return RoundDiv(static_cast<std::int64_t>(pixels) * 100, percent_); }

Scale ScaleForDpi(int /*dpi*/) { return Scale(100); }

}  // namespace kit
