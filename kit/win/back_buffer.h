// The off-screen bitmap a window paints into before one copy to the screen,
// kept while the client size stays.
#pragma once

#include <windows.h>

#include "kit/geometry.h"
#include "kit/win/gdi_handles.h"

namespace kit {

class BackBuffer {
 public:
  BackBuffer() = default;
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // A memory DC compatible with screen holding a 32-bit bitmap of size,
  // made again when the size changed; null when it cannot be made.
  HDC Prepare(HDC screen, Size size);

 private:
  UniqueMemoryDc dc_;
  sys::UniqueGdiObject bitmap_;
  HGDIOBJ old_ = nullptr;  // what the DC held before the bitmap
  Size size_;
};

}  // namespace kit
