// Pictures are decoded by content into premultiplied BGRA.
#include "kit/win/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/kit/win/kit_win_test_files.h"

namespace kit {
namespace {

// Reads one pixel straight from the bitmap's memory. Row 0 is taken as the top row, so the decoder
// must store its rows top-down, four bytes to a pixel in the order B, G, R, A.
std::uint32_t PixelAt(const DecodedPicture& picture, int x, int y) {
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; a plain bitmap returns a smaller
  // size and has no bits to read.
  EXPECT_EQ(::GetObjectW(picture.bitmap.get(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  const auto* row = static_cast<const std::uint8_t*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes;
  const std::uint8_t* p = row + x * 4;
  // Alpha is widened first because 0xFF shifted by 24 does not fit a signed int.
  return static_cast<std::uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];  // AARRGGBB
}

TEST(PictureDecoder, PngAlphaIsPremultiplied) {
  const std::string bytes = kit_test::ReadBytes(kit_test::Fixture("alpha_3x2.png"));
  // ReadBytes gives an empty string for an unreadable file, so a missing fixture shows up here and
  // not as a decoding error.
  ASSERT_FALSE(bytes.empty());
  const auto picture = DecodePicture(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_FALSE(picture->opaque);
  const struct {
    int x, y;
    std::uint32_t argb;
  } pixels[] = {
      {0, 0, 0xFFFF0000},  // opaque red as it is
      {1, 0, 0x80008000},  // green at alpha 128: colour scaled by alpha
      {2, 0, 0x00000000},  // transparent blue: nothing left
      {0, 1, 0xFFFFFFFF},
      {1, 1, 0xFF000000},
      {2, 1, 0x40404000},  // yellow at alpha 64
  };
  for (const auto& p : pixels) {
    const std::uint32_t got = PixelAt(*picture, p.x, p.y);
    // Rounding of the premultiplication may differ by one step.
    for (int shift = 0; shift < 32; shift += 8) {
      // Compared byte by byte, so that a step of one in a high channel is not seen as a huge
      // difference of the whole value.
      const int a = static_cast<int>((got >> shift) & 0xff);
      const int b = static_cast<int>((p.argb >> shift) & 0xff);
      EXPECT_LE(std::abs(a - b), 1) << "pixel " << p.x << "," << p.y << " got " << std::hex << got;
    }
  }
}

TEST(PictureDecoder, JpegInsideAPngNameIsReadByContent) {
  const std::string bytes = kit_test::ReadBytes(kit_test::Fixture("jpeg_named_png_8x6.png"));
  ASSERT_FALSE(bytes.empty());
  const auto picture = DecodePicture(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 8);
  EXPECT_EQ(picture->height, 6);
  // JPEG carries no alpha, so the picture must be marked opaque and its alpha bytes filled with
  // 0xFF.
  EXPECT_TRUE(picture->opaque);
  const std::uint32_t centre = PixelAt(*picture, 4, 3);
  EXPECT_EQ(centre >> 24, 0xFFu);
  // JPEG is lossy, so each colour may be off by up to 6.
  EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xff), 0x20, 6);
  EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xff), 0x60, 6);
  EXPECT_NEAR(static_cast<int>(centre & 0xff), 0xC0, 6);
}

TEST(PictureDecoder, RefusesWhatIsNoPicture) {
  const std::string png = kit_test::ReadBytes(kit_test::Fixture("alpha_3x2.png"));
  // A truncated picture has to be refused as a whole, not returned partly filled.
  const std::string cases[] = {
      "",
      "plain text, not a picture",
      png.substr(0, 20),  // header only
      png.substr(0, png.size() / 2),
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size())) << bytes.size();
  EXPECT_FALSE(DecodePicture(nullptr, 10));
}

}  // namespace
}  // namespace kit
