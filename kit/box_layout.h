// The arithmetic of the vertical and horizontal layouts, in one place.
// Along the main axis each visible, non-floating child takes its padding and
// its estimated size; children without one share what is left equally (the
// last takes the remainder of the division). Across, a child without a size
// fills the inner rectangle less its padding.
#pragma once

#include <memory>
#include <vector>

#include "kit/control.h"

namespace kit {

enum class BoxAxis { kVertical, kHorizontal };

void LayoutBox(const std::vector<std::unique_ptr<Control>>& items, const Rect& inner, int child_padding,
               BoxAxis axis);

}  // namespace kit
