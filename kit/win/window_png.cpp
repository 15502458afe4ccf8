/*
 * Saves a picture of a window as a PNG file in two stages: its rectangle is copied from the screen
 * into a byte buffer, then the system's PNG encoder writes that buffer out. Since the pixels come
 * from the screen, windows lying on top of it appear in the picture too.
 */
#include "kit/win/window_png.h"

#include <wincodec.h>

#include <vector>

#include "kit/win/dib.h"
#include "kit/win/gdi_handles.h"
#include "sys/handles.h"

namespace kit {
namespace {

// The screen's pixels under rect, as top-down BGRA rows.
bool CaptureScreen(const RECT& rect, std::vector<BYTE>& pixels) {
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  ScreenDc screen;
  if (screen.get() == nullptr) return false;
  UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
  void* bits = nullptr;
  sys::UniqueGdiObject bitmap = CreateDib32(w, h, &bits);
  if (!memory || !bitmap || bits == nullptr) return false;
  {
    const ScopedSelect select(memory.get(), bitmap.get());
    if (!::BitBlt(memory.get(), 0, 0, w, h, screen.get(), rect.left, rect.top, SRCCOPY)) return false;
  }
  ::GdiFlush();
  // GDI may batch its drawing, so the flush has to come before the bitmap's memory is read
  // directly.
  const auto* begin = static_cast<const BYTE*>(bits);
  // Rows of 32-bit pixels need no padding, so the whole image is one run of w * h * 4 bytes.
  pixels.assign(begin, begin + static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xff;  // the screen has no alpha
  return true;
}

}  // namespace

bool SaveWindowPng(HWND hwnd, const std::wstring& path) {
  RECT rect{};
  if (!::IsWindow(hwnd) || !::GetWindowRect(hwnd, &rect)) return false;
  const UINT w = static_cast<UINT>(rect.right - rect.left);
  const UINT h = static_cast<UINT>(rect.bottom - rect.top);
  std::vector<BYTE> pixels;
  if (w == 0 || h == 0 || !CaptureScreen(rect, pixels)) return false;

  // Declared ahead of the COM pointers so that they are released before COM is let go.
  sys::ScopedCoInit com;
  sys::ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IWICImagingFactory), factory.put_void())))
    return false;
  sys::ComPtr<IWICStream> stream;
  sys::ComPtr<IWICBitmapEncoder> encoder;
  sys::ComPtr<IWICBitmapFrameEncode> frame;
  // The order matters: the stream must be open before the encoder takes it, and the frame
  // initialised before its size is set. The first failure skips the rest.
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(w, h)))
    return false;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  if (FAILED(frame->SetPixelFormat(&format))) return false;
  // SetPixelFormat writes back the format the encoder will really use. The buffer is passed on
  // unconverted, so another format would misread its bytes.
  if (format != GUID_WICPixelFormat32bppBGRA) return false;  // every PNG encoder takes it
  // The frame is committed before the encoder, which then completes the file. A failure here
  // returns false but does not remove a file already begun at path.
  return SUCCEEDED(frame->WritePixels(h, w * 4, static_cast<UINT>(pixels.size()), pixels.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace kit
