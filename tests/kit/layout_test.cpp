// Layout arithmetic of the containers, as tables: markup in, rectangles out.
#include <gtest/gtest.h>

#include <vector>

#include "kit/container.h"
#include "kit/label.h"
#include "kit/tab_layout.h"
#include "kit/text_style.h"
#include "kit/utf8.h"
#include "tests/kit/layout_fixture.h"

namespace kit::test {
namespace {

// The rectangle is left, top, right, bottom in window coordinates, not relative to the parent: "x"
// in the nested case starts at 20, 30 like its row.
struct Want {
  const wchar_t* name;
  Rect rect;
};

// Only the controls named in want are checked, so a hidden child can simply be left out of the
// list.
struct LayoutCase {
  const char* what;
  std::string markup;
  std::vector<Want> want;
};

// Fixed sizes, paddings and gaps are taken off the inner length first, and the children without a
// size share what is left. Each case builds a tree of its own, so the order of the table does not
// matter.
TEST(Layout, Boxes) {
  const Rect window{0, 0, 100, 200};
  // Three rows worked out. Odd unit: 200 - 101 = 99, shared as 49 and 50. Padding: "a" uses 10 +
  // 30 + 20 = 60 and "b" loses 2 + 4 more, so it is 134 high, from 62 to 196. Inset with child
  // padding: 194 inside, less 10 + 10 for the fixed children and two gaps of 5, leaves 164, from
  // 17 to 181.
  const LayoutCase cases[] = {
      {"vertical: one child without height takes the rest",
       R"(<VerticalLayout>
            <Control name="a" height="30"/><Control name="b"/><Control name="c" height="20"/>
          </VerticalLayout>)",
       {{L"a", {0, 0, 100, 30}}, {L"b", {0, 30, 100, 180}}, {L"c", {0, 180, 100, 200}}}},
      {"vertical: children without height share the rest, the last takes the odd unit",
       R"(<VerticalLayout>
            <Control name="a" height="101"/><Control name="b"/><Control name="c"/>
          </VerticalLayout>)",
       {{L"a", {0, 0, 100, 101}}, {L"b", {0, 101, 100, 150}}, {L"c", {0, 150, 100, 200}}}},
      {"vertical: padding is kept around each child and counts against the rest",
       R"(<VerticalLayout>
            <Control name="a" height="30" padding="5,10,15,20"/><Control name="b" padding="1,2,3,4"/>
          </VerticalLayout>)",
       {{L"a", {5, 10, 85, 40}}, {L"b", {1, 62, 97, 196}}}},
      {"vertical: a fixed width is kept, left-aligned after the padding",
       R"(<VerticalLayout><Control name="a" width="40" height="10" padding="7,0,0,0"/></VerticalLayout>)",
       {{L"a", {7, 0, 47, 10}}}},
      {"vertical: inset and child padding",
       R"(<VerticalLayout inset="1,2,3,4" childpadding="5">
            <Control name="a" height="10"/><Control name="b"/><Control name="c" height="10"/>
          </VerticalLayout>)",
       {{L"a", {1, 2, 97, 12}}, {L"b", {1, 17, 97, 181}}, {L"c", {1, 186, 97, 196}}}},
      {"vertical: hidden children take no space",
       R"(<VerticalLayout>
            <Control name="a" height="30" visible="false"/><Control name="b" height="30"/><Control name="c"/>
          </VerticalLayout>)",
       {{L"b", {0, 0, 100, 30}}, {L"c", {0, 30, 100, 200}}}},
      {"vertical: sizes beyond the space leave the sharing child empty, never negative",
       R"(<VerticalLayout><Control name="a" height="250"/><Control name="b"/></VerticalLayout>)",
       {{L"a", {0, 0, 100, 250}}, {L"b", {0, 250, 100, 250}}}},
      {"vertical: min and max bound a fixed height",
       R"(<VerticalLayout><Control name="a" height="5" minheight="8"/><Control name="b" height="90" maxheight="50"/></VerticalLayout>)",
       {{L"a", {0, 0, 100, 8}}, {L"b", {0, 8, 100, 58}}}},
      {"horizontal: widths fixed and shared, heights fixed or filling",
       R"(<HorizontalLayout>
            <Control name="a" width="20" height="15"/><Control name="b"/><Control name="c" width="30" padding="10,5,0,5"/>
          </HorizontalLayout>)",
       {{L"a", {0, 0, 20, 15}}, {L"b", {20, 0, 60, 200}}, {L"c", {70, 5, 100, 195}}}},
      {"floating children are placed by pos from the parent's corner and take no space",
       R"(<VerticalLayout inset="3,3,3,3">
            <Control name="a" height="50"/>
            <Control name="f" float="true" pos="10,20,60,40"/>
            <Control name="b"/>
          </VerticalLayout>)",
       {{L"a", {3, 3, 97, 53}}, {L"f", {10, 20, 60, 40}}, {L"b", {3, 53, 97, 197}}}},
      {"plain container: each child at the inner corner, fixed size or filling",
       R"(<Container inset="2,2,2,2"><Control name="a" width="25" height="25" padding="1,1,0,0"/><Control name="b"/></Container>)",
       {{L"a", {3, 3, 28, 28}}, {L"b", {2, 2, 98, 198}}}},
      {"nested boxes",
       R"(<VerticalLayout>
            <HorizontalLayout name="row" height="15" padding="20,30,20,0">
              <Control name="x" width="30"/><Control name="spacer"/><Control name="y" width="10"/>
            </HorizontalLayout>
          </VerticalLayout>)",
       {{L"row", {20, 30, 80, 45}}, {L"x", {20, 30, 50, 45}}, {L"spacer", {50, 30, 70, 45}}, {L"y", {70, 30, 80, 45}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto laid = BuildAndLayout(c.markup, window);
    // BuildAndLayout has already reported the failure, and there is no tree to search. Going on to
    // the next case keeps the rest of the table running.
    if (!laid->built.ok()) continue;
    for (const auto& w : c.want) {
      const Control* control = laid->Find(w.name);
      // Unlike the failed build above, a missing name ends the whole test, because the pointer is
      // used right after.
      ASSERT_NE(control, nullptr) << Utf8FromWide(w.name);
      EXPECT_EQ(control->GetPos(), w.rect) << Utf8FromWide(w.name);
    }
  }
}

// The fixed widths are 80 + 40 = 120 in a row of 100, so the rest for the spacer would be -20.
TEST(Layout, OverlongRowDoesNotPlaceChildrenBackwards) {
  // A spacer between two fixed children in a row narrower than both.
  const auto laid = BuildAndLayout(
      R"(<HorizontalLayout><Control name="x" width="80"/><Control name="s"/><Control name="y" width="40"/></HorizontalLayout>)",
      {0, 0, 100, 10});
  // The rest is held at 0. With a negative width "y" would start at 60, on top of "x"; instead it
  // starts at 80 and runs past the edge of the row to 120.
  EXPECT_EQ(laid->Find(L"s")->GetPos().Width(), 0);
  EXPECT_EQ(laid->Find(L"y")->GetPos(), (Rect{80, 0, 120, 10}));
}

// Pages overlap in one rectangle, so showing the right one depends on visibility alone. The test
// goes from the page chosen in markup to one chosen by code, then to indexes that do not exist.
TEST(Layout, TabShowsOnlyTheSelectedPage) {
  const auto laid = BuildAndLayout(
      R"(<TabLayout name="tabs" selectedid="1">
           <VerticalLayout name="p0"><Control name="c0" height="10"/></VerticalLayout>
           <VerticalLayout name="p1"><Control name="c1" height="10"/></VerticalLayout>
           <VerticalLayout name="p2"/>
         </TabLayout>)",
      {0, 0, 50, 50});
  auto* tabs = dynamic_cast<TabLayout*>(laid->Find(L"tabs"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_FALSE(laid->Find(L"p0")->IsVisible());
  EXPECT_TRUE(laid->Find(L"p1")->IsVisible());
  EXPECT_EQ(laid->Find(L"p1")->GetPos(), (Rect{0, 0, 50, 50}));
  // The point 5, 5 is in the area of the first row of both p0 and p1, so the hit shows which page
  // takes part in the search.
  EXPECT_EQ(tabs->FindAt({5, 5}), laid->Find(L"c1"));

  EXPECT_TRUE(tabs->SelectItem(0));
  // A new selection changes which page is visible; this pass stands in for the one the window
  // would run before positions are used again.
  laid->Layout({0, 0, 50, 50});
  EXPECT_TRUE(laid->Find(L"p0")->IsVisible());
  EXPECT_FALSE(laid->Find(L"p1")->IsVisible());
  // Nobody hid c1 itself. IsShown is false because its page is hidden, which makes it a different
  // question from IsVisible.
  EXPECT_FALSE(laid->Find(L"c1")->IsShown());
  EXPECT_EQ(tabs->FindAt({5, 5}), laid->Find(L"c0"));

  // Valid indexes here are 0 to 2. A refused one returns false and leaves the selection where it
  // was.
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_FALSE(tabs->SelectItem(-1));
  EXPECT_EQ(tabs->GetCurSel(), 0);
}

// A label with autocalcwidth takes the width of its text plus the left and right text padding.
// "abc" gives 3 * 7 + 5 = 26, two CJK characters give 2 * 14 + 5 = 33, and an empty text keeps the
// 5 units of padding.
TEST(Layout, LabelWidthFollowsItsText) {
  struct Case {
    const char* text;  // UTF-8
    int width;
  };
  // 7 per ASCII character, 14 per CJK character, plus text padding 2 + 3.
  const Case cases[] = {{"abc", 26}, {"\xE5\xAE\x89\xE8\xA3\x85", 33}, {"", 5}};
  for (const auto& c : cases) {
    const auto laid = BuildAndLayout(std::string(R"(<HorizontalLayout>
        <Label name="l" autocalcwidth="true" height="15" textpadding="2,0,3,0" text=")") + c.text + R"("/>
        <Control name="rest"/></HorizontalLayout>)",
                                     {0, 0, 200, 20});
    EXPECT_EQ(laid->Find(L"l")->GetPos(), (Rect{0, 0, c.width, 15})) << c.text;
    // The control without a width begins where the label ends, which proves that the measured
    // width also counts in the sharing.
    EXPECT_EQ(laid->Find(L"rest")->GetPos().left, c.width) << c.text;
  }

  // A new text asks for a new layout and gets the new width.
  const auto laid = BuildAndLayout(R"(<HorizontalLayout><Label name="l" autocalcwidth="true" text="a"/></HorizontalLayout>)",
                                   {0, 0, 200, 20});
  auto* label = dynamic_cast<CLabelUI*>(laid->Find(L"l"));
  // Remembered first, since building and laying out may have asked for updates already; only the
  // growth caused by SetText matters.
  const int updates = laid->host.updates;
  label->SetText(L"abcd");
  EXPECT_GT(laid->host.updates, updates);
  laid->Layout({0, 0, 200, 20});
  EXPECT_EQ(label->GetPos().Width(), 28);
}

// A row too short for its texts (a free-space line with sizes in TB): the
// longest text gives way first, to an ellipsis and a tool tip with the whole.
TEST(Layout, TextsTooLongForTheirRowGiveWayLongestFirst) {
  // "a": 20 ASCII characters, 140 wide; "b": 6 CJK characters, 84 wide.
  const struct {
    const char* what;
    // Room for the two texts alone; the gap of 10 is added when the row is laid out. Together the
    // texts want 140 + 84 = 224. At 204 the missing 20 come from "a", still the longer one at 120.
    // At 90, "a" first falls to the 84 of "b", then both shrink together to 45.
    int row;
    int a;
    int b;
  } cases[] = {
      {"room for both", 250, 140, 84},
      {"the long one gives way alone", 204, 120, 84},
      {"both cut to the same length", 90, 45, 45},
  };
  for (const auto& c : cases) {
    const auto laid = BuildAndLayout(R"(<HorizontalLayout>
        <Label name="a" autocalcwidth="true" text="aaaaaaaaaaaaaaaaaaaa"/>
        <Control name="gap" width="10"/>
        <Label name="b" autocalcwidth="true" text="可用空间不足"/>
      </HorizontalLayout>)",
                                     {0, 0, c.row + 10, 20});
    auto* a = dynamic_cast<CLabelUI*>(laid->Find(L"a"));
    auto* b = dynamic_cast<CLabelUI*>(laid->Find(L"b"));
    EXPECT_EQ(a->GetPos().Width(), c.a) << c.what;
    EXPECT_EQ(laid->Find(L"gap")->GetPos().Width(), 10) << c.what;  // a fixed width stays
    // "b" starts right after the shortened "a" and the gap, so the cut widths are the ones used
    // for placing, not just for painting.
    EXPECT_EQ(b->GetPos(), (Rect{c.a + 10, 0, c.a + 10 + c.b, 20})) << c.what;
    // The full width of "a" is 140 and that of "b" is 84. Anything less means the text is cut, and
    // only then does it appear as the hover text.
    EXPECT_EQ(a->HoverText(), c.a < 140 ? L"aaaaaaaaaaaaaaaaaaaa" : L"") << c.what;
    EXPECT_EQ(b->HoverText(), c.b < 84 ? L"可用空间不足" : L"") << c.what;
  }
}

// The path has 22 characters, 154 units in a label of 50, so it is cut and becomes its own tool
// tip. A tool tip given in markup wins over that, and a text that fits yields none.
TEST(Layout, CutTextEndsInAnEllipsisAndAToolTipKeepsItsOwnWords) {
  const auto laid = BuildAndLayout(R"(<HorizontalLayout>
      <Label name="cut" width="50" text="C:\Program Files\lanqi"/>
      <Label name="tip" width="50" text="C:\Program Files\lanqi" tooltip="安装目录"/>
      <Label name="fits" width="50" text="C:"/>
      <Label name="padded" width="50" textpadding="10,0,8,0" text="abcde"/>
    </HorizontalLayout>)",
                                   {0, 0, 200, 20});
  EXPECT_EQ(laid->Find(L"cut")->HoverText(), L"C:\\Program Files\\lanqi");
  EXPECT_EQ(laid->Find(L"tip")->HoverText(), L"安装目录");
  EXPECT_EQ(laid->Find(L"fits")->HoverText(), L"");
  // 35 wide in a 32-unit text area: it may run into the right padding.
  EXPECT_EQ(laid->Find(L"padded")->HoverText(), L"");
  // Only these two labels are painted, in this order, so the recorded texts can be told apart by
  // index.
  laid->Find(L"cut")->DoPaint(laid->host.canvas, laid->Find(L"cut")->GetPos());
  laid->Find(L"padded")->DoPaint(laid->host.canvas, laid->Find(L"padded")->GetPos());
  const auto texts = laid->host.canvas.Of("text");
  ASSERT_EQ(texts.size(), 2u);
  // The ellipsis style follows the same decision as the hover text: set for "cut", absent for
  // "padded", whose 3 extra units fit into its 8 units of right padding.
  EXPECT_NE(texts[0].style & text_style::kEndEllipsis, 0u);
  EXPECT_EQ(texts[1].style & text_style::kEndEllipsis, 0u);
}

TEST(Layout, RemovedChildrenLeaveTheWindowAndTheLayout) {
  const auto laid = BuildAndLayout(
      R"(<VerticalLayout name="root"><Button name="a" height="10"/><Control name="b"/></VerticalLayout>)",
      {0, 0, 10, 100});
  auto* root = dynamic_cast<Container*>(laid->Find(L"root"));
  Control* a = laid->Find(L"a");
  // Removal has to take the focus away too, so there must be one to lose.
  laid->host.SetFocus(a);
  EXPECT_FALSE(root->Remove(root));  // not a child
  EXPECT_TRUE(root->Remove(a));
  // After Remove the old pointer is only compared as an address, never followed. The host has to
  // hear of the control that went, so that it can drop what it holds on it.
  EXPECT_EQ(laid->host.reaped, (std::vector<Control*>{a}));
  EXPECT_EQ(laid->host.focus, nullptr);
  EXPECT_EQ(laid->Find(L"a"), nullptr);
  laid->Layout({0, 0, 10, 100});
  // "b" started at 10 below the button; the next pass gives it the full height.
  EXPECT_EQ(laid->Find(L"b")->GetPos(), (Rect{0, 0, 10, 100}));
}

}  // namespace
}  // namespace kit::test
