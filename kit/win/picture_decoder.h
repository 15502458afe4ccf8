// Skin pictures decoded by their content (PNG or JPEG, whatever the file name
// says) through the system imaging component, into 32-bit DIB sections with
// premultiplied alpha, ready for GdiAlphaBlend.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

#include "sys/handles.h"

namespace kit {

struct DecodedPicture {
  sys::UniqueGdiObject bitmap;  // top-down 32-bit DIB section, premultiplied BGRA
  int width = 0;
  int height = 0;
  bool opaque = true;  // every pixel has alpha 255
};

// Nothing for bytes that are no picture the system can read. Initialises COM
// on the calling thread for the length of the call when it is not yet.
std::optional<DecodedPicture> DecodePicture(const void* bytes, std::size_t size);

}  // namespace kit
