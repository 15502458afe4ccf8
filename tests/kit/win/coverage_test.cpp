// The arithmetic behind anti-aliased round rectangles and the shadow's fade.
#include <gtest/gtest.h>

#include "kit/win/gdi_canvas.h"
#include "kit/win/shadow_window.h"

namespace kit {
namespace {

TEST(RoundRectCoverage, CornersFadeEdgesStayFull) {
  const int w = 20, h = 10;
  const auto at = [&](const std::vector<std::uint8_t>& c, int x, int y) { return c[y * w + x]; };
  const auto square = RoundRectCoverage(w, h, {0, 0});
  for (std::uint8_t v : square) EXPECT_EQ(v, 255);

  const auto round = RoundRectCoverage(w, h, {8, 8});
  ASSERT_EQ(round.size(), static_cast<std::size_t>(w * h));
  const struct {
    int x, y;
    int min, max;
    const char* what;
  } cases[] = {
      {0, 0, 0, 0, "the corner pixel lies outside the curve"},
      {w - 1, 0, 0, 0, "top-right corner"},
      {0, h - 1, 0, 0, "bottom-left corner"},
      {w - 1, h - 1, 0, 0, "bottom-right corner"},
      {1, 0, 1, 254, "on the curve: partly covered"},
      {0, 1, 1, 254, "on the curve, the other side"},
      {10, 0, 255, 255, "top edge between the corners"},
      {0, 5, 255, 255, "left edge between the corners"},
      {10, 5, 255, 255, "inside"},
  };
  for (const auto& c : cases) {
    EXPECT_GE(at(round, c.x, c.y), c.min) << c.what;
    EXPECT_LE(at(round, c.x, c.y), c.max) << c.what;
  }
  // The four corners are mirror images.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(at(round, x, y), at(round, w - 1 - x, y));
      EXPECT_EQ(at(round, x, y), at(round, x, h - 1 - y));
    }
  }
  // Radii larger than the rectangle are held to it, and empty sizes give nothing.
  EXPECT_EQ(RoundRectCoverage(4, 4, {100, 100}).size(), 16u);
  EXPECT_TRUE(RoundRectCoverage(0, 5, {4, 4}).empty());
  EXPECT_TRUE(RoundRectCoverage(-3, 5, {4, 4}).empty());
}

TEST(ShadowAlpha, DarkestAtTheWindowFadingOutwards) {
  ShadowSettings s;
  s.show = true;
  s.size = 4;
  s.darkness = 75;
  s.sharpness = 200;
  const int w = 10, h = 6, tw = w + 8;
  const auto alpha = ShadowAlpha(w, h, s);
  ASSERT_EQ(alpha.size(), static_cast<std::size_t>(tw * (h + 8)));
  const auto at = [&](int x, int y) { return static_cast<int>(alpha[y * tw + x]); };
  EXPECT_EQ(at(4 + 5, 4 + 3), 75) << "under the window";
  EXPECT_EQ(at(4 + 5, 4), 75) << "at the window's edge";
  // Outwards from the top edge: strictly lighter each pixel, nearly gone at the rim.
  for (int y = 3; y > 0; --y) EXPECT_LT(at(9, y), at(9, y + 1)) << y;
  EXPECT_LT(at(9, 0), 20);
  // The corners fade along the diagonal too.
  EXPECT_LT(at(0, 0), at(3, 3));
  // A softer shadow is lighter away from the edge.
  ShadowSettings soft = s;
  soft.sharpness = 0;
  EXPECT_LT(ShadowAlpha(w, h, soft)[2 * tw + 9], at(9, 2));
  s.size = 0;
  EXPECT_EQ(ShadowAlpha(w, h, s).size(), static_cast<std::size_t>(w * h));
}

}  // namespace
}  // namespace kit
