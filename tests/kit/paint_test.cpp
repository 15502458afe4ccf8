// What controls hand to the canvas: order, rectangles, colours, clipping.
#include <gtest/gtest.h>

#include "kit/label.h"
#include "kit/progress.h"
#include "kit/scale.h"
#include "kit/text_style.h"
#include "tests/kit/layout_fixture.h"

namespace kit::test {
namespace {

// Reduces the recorded operations to their kinds, so a test can compare the whole paint order at
// once and look into single operations by index afterwards.
std::vector<std::string> Kinds(const FakeCanvas& c) {
  std::vector<std::string> out;
  for (const auto& op : c.ops) out.push_back(op.kind);
  return out;
}

// The border comes last so that neither background nor text can cover it. The indexes below rely
// on this order.
TEST(Paint, ControlStepsInOrder) {
  const auto laid = BuildAndLayout(
      R"(<Label name="l" bkcolor="#FF010203" bkimage="bk\a.png" bordersize="1" bordercolor="#FF171717"
                text="hi" textpadding="10,2,3,4" textcolor="#FF333333" font="2"/>)",
      {0, 0, 100, 30});
  FakeCanvas& c = laid->host.canvas;
  laid->built.root->DoPaint(c, {0, 0, 100, 30});
  EXPECT_EQ(Kinds(c), (std::vector<std::string>{"fill", "picture", "text", "border"}));
  EXPECT_EQ(c.ops[0].colour, 0xFF010203u);
  EXPECT_EQ(c.ops[1].picture.file, L"bk/a.png");
  // The label's rectangle less its text padding: 0 + 10, 0 + 2, 100 - 3 and 30 - 4.
  EXPECT_EQ(c.ops[2].rect, (Rect{10, 2, 97, 26}));
  EXPECT_EQ(c.ops[2].font, 2);
  EXPECT_EQ(c.ops[2].colour, 0xFF333333u);
  EXPECT_EQ(c.ops[2].style, text_style::kVCenter | text_style::kSingleLine);
  EXPECT_EQ(c.ops[3].rect, (Rect{0, 0, 100, 30}));

  // Nothing outside the part to repaint.
  c.ops.clear();
  // The label ends at 100 and the part to repaint begins at 200, so not even the background is
  // drawn.
  laid->built.root->DoPaint(c, {200, 0, 300, 30});
  EXPECT_TRUE(c.ops.empty());
}

// Works on a bare control without builder or layout. A refused picture string returns false and
// leaves the earlier picture in use, which the paint at the end shows.
TEST(Paint, BackgroundPictureChangedFromCode) {
  FakeHost host;
  Control c;
  c.SetHost(&host, nullptr);
  c.SetPos({0, 0, 550, 200});
  ASSERT_TRUE(c.SetBkImage(L"bk_local\\carouserl_bk2.jpg"));
  EXPECT_FALSE(c.SetBkImage(L"file='x.png' source='1'"));  // kept the last good one
  // A new picture asks for the whole control to be repainted.
  EXPECT_EQ(host.invalidated.back(), (Rect{0, 0, 550, 200}));
  c.DoPaint(host.canvas, c.GetPos());
  EXPECT_EQ(host.canvas.Of("picture").at(0).picture.file, L"bk_local/carouserl_bk2.jpg");
}

TEST(Paint, TextColourFallsBackToTheWindowsDefaults) {
  struct Case {
    const char* attributes;
    bool enabled;
    Argb want;
  };
  const Case cases[] = {
      {R"(textcolor="#FF333333")", true, 0xFF333333},
      {"", true, 0xFF000001},                                        // window default
      {R"(textcolor="#FF333333")", false, 0xFF000002},               // window's disabled colour
      {R"(disabledtextcolor="#FF999999")", false, 0xFF999999},
  };
  for (const auto& c : cases) {
    const auto laid = BuildAndLayout(std::string("<Label text=\"x\" ") + c.attributes + "/>", {0, 0, 50, 20});
    // Disabled after the layout and before the paint: the colour is chosen while painting, from
    // the state at that moment.
    laid->built.root->SetEnabled(c.enabled);
    laid->built.root->DoPaint(laid->host.canvas, {0, 0, 50, 20});
    EXPECT_EQ(laid->host.canvas.Of("text").at(0).colour, c.want) << c.attributes;
  }
}

// Children are painted in two rounds, each under its own clip: first those in the layout, cut to
// the area inside the inset, then the floating ones, cut to the whole container. "bar" stands
// first in the markup and still ends up on top.
TEST(Paint, ContainersClipChildrenAndPaintFloatingOnesLast) {
  const auto laid = BuildAndLayout(
      R"(<VerticalLayout inset="1,1,1,1">
           <Control name="bar" float="true" pos="0,0,100,10" bkcolor="#FF000010"/>
           <Control name="a" height="20" bkcolor="#FF000020"/>
           <Control name="hidden" height="20" bkcolor="#FF000030" visible="false"/>
         </VerticalLayout>)",
      {0, 0, 100, 50});
  FakeCanvas& c = laid->host.canvas;
  laid->built.root->DoPaint(c, {0, 0, 100, 50});
  EXPECT_EQ(Kinds(c), (std::vector<std::string>{"clip", "fill", "unclip", "clip", "fill", "unclip"}));
  EXPECT_EQ(c.ops[0].rect, (Rect{1, 1, 99, 49}));  // the inner rectangle
  EXPECT_EQ(c.ops[1].colour, 0xFF000020u);
  EXPECT_EQ(c.ops[3].rect, (Rect{0, 0, 100, 50}));  // floating ones: the whole container
  EXPECT_EQ(c.ops[4].colour, 0xFF000010u);
}

// The bar is 350 wide, so 50 reaches 10 + 175 = 185. A vertical one fills from the bottom: 40 % of
// 15 is 6, hence the top at 20 - 6 = 14. Values outside 0 to 100 show as the nearest end.
TEST(Paint, ProgressShowsTheReachedPart) {
  struct Case {
    int value;
    bool horizontal;
    Rect fore;
  };
  const Case cases[] = {
      {0, true, {10, 5, 10, 20}},   {50, true, {10, 5, 185, 20}}, {100, true, {10, 5, 360, 20}},
      {150, true, {10, 5, 360, 20}}, {-3, true, {10, 5, 10, 20}}, {40, false, {10, 14, 360, 20}},
  };
  for (const auto& c : cases) {
    FakeHost host;
    Progress p;
    p.SetHost(&host, nullptr);
    p.ApplyAttributeList(L"bkimage=\"icon/progress_bk.png\" foreimage=\"icon/progress_front.png\"");
    p.SetHorizontal(c.horizontal);
    p.SetPos({10, 5, 360, 20});
    p.SetValue(c.value);
    EXPECT_EQ(p.ForeRect(), c.fore) << c.value;
    p.DoPaint(host.canvas, p.GetPos());
    const auto pictures = host.canvas.Of("picture");
    ASSERT_GE(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].picture.file, L"icon/progress_bk.png");
    // With nothing reached, the front picture is left out altogether instead of being drawn under
    // an empty clip.
    if (c.fore.IsEmpty()) {
      EXPECT_EQ(pictures.size(), 1u) << c.value;
    } else {
      ASSERT_EQ(pictures.size(), 2u) << c.value;
      EXPECT_EQ(pictures[1].picture.file, L"icon/progress_front.png");
      EXPECT_EQ(host.canvas.Of("clip").at(0).rect, c.fore);
    }
  }
}

TEST(Paint, ProgressValueInvalidatesOnlyOnChange) {
  FakeHost host;
  Progress p;
  p.SetHost(&host, nullptr);
  p.SetPos({0, 0, 100, 10});
  // Attaching and placing the bar may already have asked for repaints; dropping them leaves only
  // what SetValue causes.
  host.invalidated.clear();
  p.SetValue(30);
  p.SetValue(30);
  EXPECT_EQ(host.invalidated.size(), 1u);
  EXPECT_EQ(p.GetValue(), 30);
}

// Halves round up: 390 at 125 % is 487.5 and becomes 488, 35 at 150 % is 52.5 and becomes 53. A
// percentage of 0 behaves like 100.
TEST(Scale, UnitsToPixelsAndBack) {
  struct Case {
    int percent;
    int units;
    int pixels;
  };
  const Case cases[] = {{100, 390, 390}, {125, 390, 488}, {150, 35, 53}, {200, -3, -6}, {150, 1, 2}, {0, 7, 7}};
  for (const auto& c : cases) {
    const Scale s(c.percent);
    EXPECT_EQ(s.ToPixels(c.units), c.pixels) << c.percent << "% of " << c.units;
  }
  // 488 / 1.25 is 390.4, so rounding to the nearest unit brings back the 390 it came from.
  EXPECT_EQ(Scale(125).ToUnits(488), 390);
  EXPECT_EQ(Scale(150).ToPixels(Rect{0, 0, 390, 200}), (Rect{0, 0, 585, 300}));
  // 96 DPI is 100 %, the rest in proportion.
  const int dpis[][2] = {{96, 100}, {120, 125}, {144, 150}, {168, 175}, {192, 200}, {288, 300}, {110, 115}, {0, 100}};
  // 110 DPI is 114.58 %, rounded to 115, and a DPI of 0 falls back to 100 %.
  for (const auto& d : dpis) EXPECT_EQ(ScaleForDpi(d[0]).Percent(), d[1]) << d[0];
}

}  // namespace
}  // namespace kit::test
