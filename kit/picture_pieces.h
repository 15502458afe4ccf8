// Where the parts of a picture go on the screen: the source part of the file,
// the destination inside the control and the nine-part split by the corners,
// worked out in pixels for a window's scale. The Windows layer blits (and,
// when sizes differ, resamples) each piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/geometry.h"
#include "kit/picture.h"
#include "kit/scale.h"

namespace kit {

// "icon/install.png" -> "icon/install@2x.png": the same picture drawn at twice
// the size, packed beside it.
std::wstring DoublePictureName(std::wstring_view file);

// Whether a window at this scale draws from the @2x files where they exist.
// Up to 1.25 the 1x file scaled up looks as good and costs less.
bool WantsDoublePictures(const Scale& scale);

struct PicturePiece {
  Rect src;  // in the file's pixels
  Rect dst;  // in the window's pixels
};

// The pieces of picture drawn in control (layout units) at scale, from a file
// of file_size pixels holding file_factor pixels per layout unit (2 for an
// @2x file). Nothing when the picture's source lies outside the file; an empty
// list when its destination lies outside the control.
std::optional<std::vector<PicturePiece>> PicturePieces(const Rect& control, const Picture& picture, Size file_size,
                                                       int file_factor, const Scale& scale);

}  // namespace kit
