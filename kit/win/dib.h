// 32-bit top-down DIB sections: the pixel buffers of pictures, the
// off-screen bitmap, blended fills and the shadow.
#pragma once

#include <windows.h>

#include "sys/handles.h"

namespace kit {

// A w × h 32-bit top-down DIB section (BGRA rows, w * 4 bytes each); bits
// receives its pixels. Empty when it cannot be made.
inline sys::UniqueGdiObject CreateDib32(int w, int h, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  sys::UniqueGdiObject dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  if (*bits == nullptr) dib.reset();
  return dib;
}

}  // namespace kit
