#include "kit/win/back_buffer.h"

#include "kit/win/dib.h"

namespace kit {

BackBuffer::~BackBuffer() {
  // The bitmap is deleted after the DC lets go of it.
  if (dc_) ::SelectObject(dc_.get(), old_);
}

HDC BackBuffer::Prepare(HDC screen, Size size) {
  if (!dc_ || size != size_) {
    if (dc_) ::SelectObject(dc_.get(), old_);
    bitmap_.reset();
    dc_.reset(::CreateCompatibleDC(screen));
    void* bits = nullptr;
    bitmap_ = CreateDib32(size.cx, size.cy, &bits);
    old_ = dc_ && bitmap_ ? ::SelectObject(dc_.get(), bitmap_.get()) : nullptr;
    size_ = size;
  }
  return dc_ && bitmap_ ? dc_.get() : nullptr;
}

}  // namespace kit
