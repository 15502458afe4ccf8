// Scrolling of the read-only rich text: range, wheel, thumb drag, paging, keys.
#include <gtest/gtest.h>

#include "kit/rich_edit.h"
#include "tests/kit/fake_host.h"

namespace kit::test {
namespace {

// 100 lines of 16 units in a 160-unit view with an 8-unit bar.
struct RichFixture {
  explicit RichFixture(int lines = 100) {
    rich.SetHost(&host, nullptr);
    EXPECT_TRUE(rich.SetAttribute(L"vscrollbar", L"true"));
    rich.SetAttribute(L"vscrollbarstyle", L"width=\"8\" thumbnormalimage=\"file='icon/thumbbar.png' source='0,0,8,8'\" "
                                          L"thumbhotimage=\"file='icon/thumbbar.png' source='8,0,16,8'\" "
                                          L"showbutton1=\"false\" showbutton2=\"false\"");
    std::wstring text;
    for (int i = 0; i < lines; ++i) text += L"line\n";
    text.pop_back();
    rich.SetText(text);
    rich.SetPos({0, 0, 108, 160});
  }
  FakeHost host;
  RichEdit rich;
};

TEST(RichEdit, RangeAndThumbFollowTheText) {
  RichFixture f;
  EXPECT_EQ(f.rich.GetContentHeight(), 1600);
  EXPECT_EQ(f.rich.TextRect(), (Rect{0, 0, 100, 160}));  // the bar takes its width
  ScrollBar& bar = f.rich.VerticalScrollBar();
  EXPECT_EQ(bar.GetMaxPos(), 1440);
  EXPECT_EQ(bar.ThumbRect(), (Rect{100, 0, 108, 16}));  // 160 * 160 / 1600
  f.rich.SetScrollPos(720);
  EXPECT_EQ(bar.ThumbRect(), (Rect{100, 72, 108, 88}));
  f.rich.SetScrollPos(99999);
  EXPECT_EQ(f.rich.GetScrollPos(), 1440);
  EXPECT_EQ(bar.ThumbRect(), (Rect{100, 144, 108, 160}));
  f.rich.SetScrollPos(-5);
  EXPECT_EQ(f.rich.GetScrollPos(), 0);

  // Text drawn shifted up by the position, clipped to the view.
  f.rich.SetScrollPos(32);
  f.rich.DoPaint(f.host.canvas, f.rich.GetPos());
  const auto texts = f.host.canvas.Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rect, (Rect{0, -32, 100, 1568}));
  EXPECT_EQ(f.host.canvas.Of("clip").at(0).rect, (Rect{0, 0, 100, 160}));
  EXPECT_EQ(f.host.canvas.Of("picture").at(0).rect, (Rect{100, 3, 108, 19}));
}

TEST(RichEdit, KeysScrollByLineAndPage) {
  RichFixture f;  // lines of 16 in a 160-unit view: a page is 144
  const struct {
    const char* what;
    unsigned key;
    int from;
    int to;
  } cases[] = {
      {"Down", 0x28, 0, 16},         {"Up", 0x26, 32, 16},          {"Up at the top", 0x26, 0, 0},
      {"Page Down", 0x22, 0, 144},   {"Page Up", 0x21, 300, 156},   {"End", 0x23, 0, 1440},
      {"Home", 0x24, 700, 0},        {"Down at the end", 0x28, 1440, 1440},
      {"another key", 0x41, 50, 50},
  };
  for (const auto& c : cases) {
    f.rich.SetScrollPos(c.from);
    Event key;
    key.type = EventType::kKeyDown;
    key.key = c.key;
    f.rich.DoEvent(key);
    EXPECT_EQ(f.rich.GetScrollPos(), c.to) << c.what;
  }
}

TEST(RichEdit, ShortTextHasNoBar) {
  RichFixture f(3);
  EXPECT_EQ(f.rich.GetContentHeight(), 48);
  EXPECT_EQ(f.rich.TextRect(), (Rect{0, 0, 108, 160}));
  f.rich.DoEvent(MouseAt(EventType::kScrollWheel, 50, 50));
  EXPECT_EQ(f.rich.GetScrollPos(), 0);
  f.rich.DoPaint(f.host.canvas, f.rich.GetPos());
  EXPECT_TRUE(f.host.canvas.Of("picture").empty());
}

TEST(RichEdit, WheelScrollsThreeLinesPerNotch) {
  struct Case {
    int start;
    int delta;
    int want;
  };
  const Case cases[] = {
      {0, -120, 48}, {0, -240, 96}, {96, 120, 48}, {20, 120, 0}, {1430, -120, 1440}, {0, -60, 48}, {48, 60, 0},
  };
  for (const auto& c : cases) {
    RichFixture f;
    f.rich.SetScrollPos(c.start);
    Event wheel = MouseAt(EventType::kScrollWheel, 50, 50);
    wheel.wheel_delta = c.delta;
    f.rich.DoEvent(wheel);
    EXPECT_EQ(f.rich.GetScrollPos(), c.want) << c.start << " " << c.delta;
  }
}

TEST(RichEdit, ThumbDragAndTrackPaging) {
  RichFixture f;
  // Grab the thumb 4 units below its top and drag it halfway down the track.
  f.rich.DoEvent(MouseAt(EventType::kButtonDown, 104, 4));
  EXPECT_EQ(f.host.capture, &f.rich);
  f.rich.DoEvent(MouseAt(EventType::kMouseMove, 104, 4 + 72));
  EXPECT_EQ(f.rich.GetScrollPos(), 720);
  f.rich.DoEvent(MouseAt(EventType::kMouseMove, 30, 500));  // far below, off the bar: the end
  EXPECT_EQ(f.rich.GetScrollPos(), 1440);
  f.rich.DoEvent(MouseAt(EventType::kMouseMove, 104, -300));  // far above: the start
  EXPECT_EQ(f.rich.GetScrollPos(), 0);
  f.rich.DoEvent(MouseAt(EventType::kButtonUp, 104, 0));
  EXPECT_EQ(f.host.capture, nullptr);
  f.rich.DoEvent(MouseAt(EventType::kMouseMove, 104, 100));  // released: moving does nothing
  EXPECT_EQ(f.rich.GetScrollPos(), 0);

  // A press on the track below the thumb pages down by one view, above pages up.
  f.rich.DoEvent(MouseAt(EventType::kButtonDown, 104, 150));
  EXPECT_EQ(f.rich.GetScrollPos(), 160);
  f.rich.DoEvent(MouseAt(EventType::kButtonUp, 104, 150));
  f.rich.DoEvent(MouseAt(EventType::kButtonDown, 104, 1));
  EXPECT_EQ(f.rich.GetScrollPos(), 0);
  EXPECT_EQ(f.host.capture, nullptr);  // paging does not capture
}

TEST(RichEdit, NewTextStartsAtTheTop) {
  RichFixture f;
  f.rich.SetScrollPos(500);
  f.rich.SetText(L"short");
  EXPECT_EQ(f.rich.GetScrollPos(), 0);
  EXPECT_FALSE(f.rich.VerticalScrollBar().IsNeeded());
}

TEST(RichEdit, ContextMenuIsIgnored) {
  RichFixture f;
  f.rich.DoEvent(MouseAt(EventType::kContextMenu, 10, 10));
  EXPECT_TRUE(f.host.notifications.empty());
}

}  // namespace
}  // namespace kit::test
