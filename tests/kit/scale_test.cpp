// Layout units against pixels at the display scales the installer meets:
// conversions, hit testing, measured sizes, picture pieces and resampling.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/picture_pieces.h"
#include "kit/resample.h"
#include "kit/scale.h"

namespace kit::test {
namespace {

const int kDpis[] = {72, 96, 110, 120, 144, 168, 192, 240, 288};

TEST(Scale, WindowSizesAtEachDpi) {
  struct Case {
    int dpi;
    Size units;
    Size pixels;
  };
  const Case cases[] = {
      {96, {550, 375}, {550, 375}},  {120, {550, 375}, {688, 469}},  {144, {550, 375}, {825, 563}},
      {192, {550, 485}, {1100, 970}}, {144, {390, 199}, {585, 299}}, {168, {390, 199}, {683, 348}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi).ToPixels(c.units), c.pixels) << c.dpi;
}

// Each pixel lies in the drawn pixels of a rectangle exactly when the unit
// UnitAt gives for it lies in the rectangle: what the mouse hits is what it
// sees.
TEST(Scale, UnitAtAgreesWithDrawnPixels) {
  for (int dpi : kDpis) {
    const Scale s = ScaleForDpi(dpi);
    for (int left = -3; left < 12; ++left) {
      for (int right = left + 1; right < 16; ++right) {
        for (int px = s.ToPixels(left) - 3; px < s.ToPixels(right) + 3; ++px) {
          const bool drawn = px >= s.ToPixels(left) && px < s.ToPixels(right);
          const int u = s.UnitAt(px);
          EXPECT_EQ(drawn, u >= left && u < right) << dpi << " dpi, pixel " << px << " in [" << left << "," << right
                                                  << ")";
        }
      }
    }
  }
}

TEST(Scale, ClientSizeComesBackAsTheLayoutSize) {
  for (int dpi : kDpis) {
    const Scale s = ScaleForDpi(dpi);
    if (!s.Above(99)) continue;  // below 100 % neighbouring units can share a pixel
    for (int units : {1, 34, 375, 390, 485, 550}) EXPECT_EQ(s.UnitAt(s.ToPixels(units)), units) << dpi;
  }
}

TEST(Scale, MeasuredPixelsFitInTheirUnits) {
  for (int dpi : kDpis) {
    const Scale s = ScaleForDpi(dpi);
    for (int px = 0; px < 200; ++px) {
      const int u = s.UnitsCovering(px);
      EXPECT_GE(s.ToPixels(u), px) << dpi << " dpi, " << px << " px";
      EXPECT_LT(s.ToPixels(u - 1), px) << dpi << " dpi, " << px << " px: one unit fewer would do";
    }
  }
}

TEST(Scale, DoublePicturesAboveOneAndAQuarter) {
  const std::pair<int, bool> cases[] = {{96, false}, {120, false}, {121, true}, {144, true}, {192, true}, {72, false}};
  for (const auto& [dpi, wants] : cases) EXPECT_EQ(WantsDoublePictures(ScaleForDpi(dpi)), wants) << dpi;
}

TEST(PicturePieces, DoubleNames) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"icon/install.png", L"icon/install@2x.png"},
      {L"bk_local/carouserl_bk1.jpg", L"bk_local/carouserl_bk1@2x.jpg"},
      {L"icon\\logo.png", L"icon\\logo@2x.png"},
      {L"noext", L"noext@2x"},
      {L"dir.v2/noext", L"dir.v2/noext@2x"},
      {L"icon/.hidden", L"icon/.hidden@2x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DoublePictureName(in), out);
}

Picture Pic(const Rect* source, const Rect* dest, Rect corner = {}) {
  Picture p;
  p.file = L"f.png";
  if (source != nullptr) {
    p.has_source = true;
    p.source = *source;
  }
  if (dest != nullptr) {
    p.has_dest = true;
    p.dest = *dest;
  }
  p.corner = corner;
  return p;
}

TEST(PicturePieces, StatesOfAStripAtEachScale) {
  // The install button: 4 states of 190 x 50, the hot one drawn in a 190 x 50 control at (180, 260).
  const Rect hot{190, 0, 380, 50};
  const Rect control{180, 260, 370, 310};
  struct Case {
    int dpi;
    Size file;
    int factor;
    Rect src;
    Rect dst;
  };
  const Case cases[] = {
      {96, {760, 50}, 1, {190, 0, 380, 50}, {180, 260, 370, 310}},
      {120, {760, 50}, 1, {190, 0, 380, 50}, {225, 325, 463, 388}},
      {144, {1520, 100}, 2, {380, 0, 760, 100}, {270, 390, 555, 465}},
      {192, {1520, 100}, 2, {380, 0, 760, 100}, {360, 520, 740, 620}},
  };
  for (const auto& c : cases) {
    const auto pieces = PicturePieces(control, Pic(&hot, nullptr), c.file, c.factor, ScaleForDpi(c.dpi));
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->size(), 1u);
    EXPECT_EQ((*pieces)[0].src, c.src) << c.dpi;
    EXPECT_EQ((*pieces)[0].dst, c.dst) << c.dpi;
  }
}

TEST(PicturePieces, DestinationAndCorners) {
  const Rect option{12, 0, 24, 12};
  const Rect dest{0, 3, 12, 15};
  // A check box's hot state at dest inside a 104 x 20 option at (20, 340), at 150 % from the @2x file.
  auto pieces = PicturePieces({20, 340, 124, 360}, Pic(&option, &dest), {72, 24}, 2, ScaleForDpi(144));
  ASSERT_TRUE(pieces.has_value());
  ASSERT_EQ(pieces->size(), 1u);
  EXPECT_EQ((*pieces)[0].src, (Rect{24, 0, 48, 24}));
  EXPECT_EQ((*pieces)[0].dst, (Rect{30, 515, 48, 533}));

  // A field with corners 3 drawn at 336 x 35: corners keep their size in units, in file pixels and on screen.
  const Rect normal{0, 0, 360, 35};
  pieces = PicturePieces({0, 0, 336, 35}, Pic(&normal, nullptr, {3, 3, 3, 3}), {720, 140}, 2, ScaleForDpi(144));
  ASSERT_TRUE(pieces.has_value());
  ASSERT_EQ(pieces->size(), 9u);
  EXPECT_EQ((*pieces)[0].src, (Rect{0, 0, 6, 6}));
  EXPECT_EQ((*pieces)[0].dst, (Rect{0, 0, 5, 5}));  // 4.5 rounds up: the corner meets the edge piece
  EXPECT_EQ((*pieces)[4].src, (Rect{6, 6, 714, 64}));
  EXPECT_EQ((*pieces)[4].dst, (Rect{5, 5, 500, 48}));
  EXPECT_EQ((*pieces)[8].dst, (Rect{500, 48, 504, 53}));
  // The pieces tile the control's pixels without gaps.
  int area = 0;
  for (const auto& p : *pieces) area += p.dst.Width() * p.dst.Height();
  EXPECT_EQ(area, 504 * 53);

  // Outside the file: nothing to draw; dest outside the control: drawn as nothing.
  const Rect outside{800, 0, 900, 10};
  EXPECT_FALSE(PicturePieces({0, 0, 10, 10}, Pic(&outside, nullptr), {760, 50}, 1, ScaleForDpi(96)).has_value());
  const Rect away{20, 20, 30, 30};
  pieces = PicturePieces({0, 0, 10, 10}, Pic(nullptr, &away), {760, 50}, 1, ScaleForDpi(96));
  ASSERT_TRUE(pieces.has_value());
  EXPECT_TRUE(pieces->empty());
}

std::uint32_t Grey(int v, int a = 255) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(v) << 16 | static_cast<std::uint32_t>(v) << 8 |
         static_cast<std::uint32_t>(v);
}

TEST(Resample, SizesAndPlainColour) {
  const std::vector<std::uint32_t> plain(20 * 10, 0x80402010);
  for (Size size : {Size{15, 7}, Size{25, 13}, Size{40, 20}, Size{10, 5}, Size{1, 1}}) {
    const PixelBlock out = ResamplePart(plain.data(), 20, {0, 0, 20, 10}, size);
    EXPECT_EQ(out.width, size.cx);
    EXPECT_EQ(out.height, size.cy);
    for (std::uint32_t p : out.pixels) ASSERT_EQ(p, 0x80402010u) << size.cx << "x" << size.cy;
  }
  EXPECT_TRUE(ResamplePart(plain.data(), 20, {0, 0, 0, 10}, {5, 5}).pixels.empty());
  EXPECT_TRUE(ResamplePart(plain.data(), 20, {0, 0, 20, 10}, {0, 5}).pixels.empty());
}

TEST(Resample, HalvingAveragesAndNeighboursStayOut) {
  // Two states side by side, 4 x 2 each: black / white columns, then solid red.
  std::vector<std::uint32_t> strip(8 * 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) strip[y * 8 + x] = x % 2 == 0 ? Grey(0) : Grey(255);
    for (int x = 4; x < 8; ++x) strip[y * 8 + x] = 0xFFFF0000;
  }
  const PixelBlock half = ResamplePart(strip.data(), 8, {0, 0, 4, 2}, {2, 1});
  ASSERT_EQ(half.pixels.size(), 2u);
  for (std::uint32_t p : half.pixels) EXPECT_EQ(p, Grey(128));
  // Growing the first state: its right edge is its own white, never the red beside it.
  const PixelBlock grown = ResamplePart(strip.data(), 8, {0, 0, 4, 2}, {6, 3});
  EXPECT_EQ(grown.pixels[5], Grey(255));
  EXPECT_EQ(grown.pixels[0], Grey(0));
  // 2x down to 1.5x (an @2x file at 150 %): 4 -> 3, each output pixel covers 4/3 of the input.
  const std::uint32_t ramp[4] = {Grey(0), Grey(30), Grey(60), Grey(90)};
  const PixelBlock three = ResamplePart(ramp, 4, {0, 0, 4, 1}, {3, 1});
  const std::uint32_t expected[3] = {Grey(8), Grey(45), Grey(83)};  // (0 + 30/3) * 3/4, (30*2/3 + 60*2/3) * 3/4, ...
  for (int i = 0; i < 3; ++i) EXPECT_EQ(three.pixels[i], expected[i]) << i;
}

TEST(Resample, TransparencyStaysPremultiplied) {
  // Opaque white beside transparent: the blend is half-transparent white, premultiplied.
  const std::uint32_t pair[2] = {Grey(255), 0};
  const PixelBlock one = ResamplePart(pair, 2, {0, 0, 2, 1}, {1, 1});
  EXPECT_EQ(one.pixels[0], Grey(128, 128));
}

}  // namespace
}  // namespace kit::test
