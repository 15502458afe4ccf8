/*
 * Turns the bytes of an image file into a 32-bit bitmap through a chain of imaging objects: memory
 * stream, decoder, first frame, format converter. The converter writes straight into the DIB
 * section's memory, and a last pass over the alpha bytes decides whether the picture counts as
 * opaque. A failure at one of these steps gives an empty result.
 */
#include "kit/win/picture_decoder.h"

#include <initguid.h>  // the imaging GUIDs are defined here, not imported
#include <wincodec.h>

#include <cstdint>
#include <limits>

#include "kit/win/dib.h"

namespace kit {
namespace {

// Pictures larger than this are refused rather than allocated.
constexpr UINT kMaxSide = 8192;

sys::ComPtr<IWICImagingFactory> CreateFactory() {
  // The result code is not looked at: a failed creation leaves the pointer empty, which the caller
  // tests.
  sys::ComPtr<IWICImagingFactory> factory;
  ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                     factory.put_void());
  return factory;
}

}  // namespace

std::optional<DecodedPicture> DecodePicture(const void* bytes, std::size_t size) {
  // The stream takes its length as a DWORD, so a larger size would be cut short by the cast below.
  if (bytes == nullptr || size == 0 || size > std::numeric_limits<DWORD>::max()) return std::nullopt;
  // Declared before the COM pointers, so it is destroyed after they have released their objects.
  sys::ScopedCoInit com;
  sys::ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::nullopt;

  sys::ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put()))) return std::nullopt;
  // The stream reads the caller's memory in place, without a copy; that suffices because the
  // pixels are copied out before this function returns.
  if (FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), static_cast<DWORD>(size))))
    return std::nullopt;
  sys::ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())))
    return std::nullopt;
  sys::ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.put()))) return std::nullopt;
  sys::ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put()))) return std::nullopt;
  if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                   0.0, WICBitmapPaletteTypeCustom)))
    return std::nullopt;

  UINT width = 0;
  UINT height = 0;
  // The limit also keeps the byte count below within a UINT: 8192 × 4 × 8192 is 268,435,456.
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxSide ||
      height > kMaxSide)
    return std::nullopt;

  void* bits = nullptr;
  DecodedPicture picture;
  picture.bitmap = CreateDib32(static_cast<int>(width), static_cast<int>(height), &bits);
  if (!picture.bitmap || bits == nullptr) return std::nullopt;
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) return std::nullopt;

  const auto* pixel = static_cast<const std::uint8_t*>(bits);
  // Byte 3 of each BGRA pixel is its alpha; the first one below 255 settles the answer.
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
    if (pixel[i * 4 + 3] != 0xff) {
      picture.opaque = false;
      break;
    }
  }
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  return picture;
}

}  // namespace kit
