// Smooth resizing of pictures for displays above 100 %: area averaging where
// a picture shrinks (an @2x file drawn at 150 %), bilinear where it grows (a
// 1x file drawn at 125 %). Works on premultiplied 32-bit pixels, so the four
// bytes of a pixel are averaged alike whatever their order.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/geometry.h"

namespace kit {

struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows top-down, width pixels each
};

// The part of source (rows of stride pixels) resampled to size. Only pixels
// inside part contribute, so neighbouring states of a strip never bleed in.
// Empty for an empty part or size.
PixelBlock ResamplePart(const std::uint32_t* source, int stride, const Rect& part, Size size);

}  // namespace kit
