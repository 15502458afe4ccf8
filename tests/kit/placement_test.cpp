// A window kept on its monitor's work area.
#include "kit/placement.h"

#include <gtest/gtest.h>

namespace kit::test {
namespace {

TEST(Placement, MoveInsideTheWorkArea) {
  // 1280 x 1024 with a 40-pixel taskbar at the bottom; a second monitor to the left.
  const Rect work{0, 0, 1280, 984};
  const Rect left{-1920, 100, 0, 1140};
  const struct {
    const char* what;
    Rect window;
    Rect area;
    Rect placed;
  } cases[] = {
      {"inside stays", {100, 100, 650, 475}, work, {100, 100, 650, 475}},
      {"grown below the bottom moves up", {365, 312, 1465, 1282}, work, {180, 14, 1280, 984}},
      {"expanded at 192 DPI from the centre", {90, 137, 1190, 887}, work, {90, 137, 1190, 887}},
      {"970 high from the centre moves up", {90, 137, 1190, 1107}, work, {90, 14, 1190, 984}},
      {"past the left and top edges", {-50, -20, 500, 355}, work, {0, 0, 550, 375}},
      {"taller than the area keeps the top", {0, 50, 550, 1100}, work, {0, 0, 550, 1050}},
      {"on the other monitor", {-600, 900, -50, 1300}, left, {-600, 740, -50, 1140}},
  };
  for (const auto& c : cases) EXPECT_EQ(MoveInside(c.window, c.area), c.placed) << c.what;
}

}  // namespace
}  // namespace kit::test
