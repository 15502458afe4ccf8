// Buttons and options on sequences of mouse and key events.
#include <gtest/gtest.h>

#include <vector>

#include "kit/button.h"
#include "kit/option.h"
#include "tests/kit/fake_host.h"

namespace kit::test {
namespace {

constexpr int kIn = 10;    // x inside the control at 0,0,50,20
constexpr int kOut = 80;   // x outside

// One mouse event of a sequence. Only x varies; RunSequences() supplies a y of 5, which is inside
// the control's height of 20.
struct Step {
  EventType type;
  int x;
};

// A sequence with the number of clicks it must raise in total and the state it must leave behind.
struct SequenceCase {
  const char* what;
  bool enabled;
  std::vector<Step> steps;
  int clicks;
  unsigned state;  // hot/pushed flags after the sequence
};

// The hot flag comes from kMouseEnter alone. Sequences that start with a press never send it, so
// they end with state 0 even where the pointer finishes inside. The pushed flag follows the
// pointer while the button is held, and a click needs both a press on the control and a release
// over it.
const SequenceCase kSequences[] = {
    {"press and release inside", true,
     {{EventType::kMouseEnter, kIn}, {EventType::kButtonDown, kIn}, {EventType::kButtonUp, kIn}}, 1, state::kHot},
    {"release outside", true,
     {{EventType::kButtonDown, kIn}, {EventType::kMouseMove, kOut}, {EventType::kButtonUp, kOut}}, 0, 0},
    {"out and back in before release", true,
     {{EventType::kButtonDown, kIn}, {EventType::kMouseMove, kOut}, {EventType::kMouseMove, kIn},
      {EventType::kButtonUp, kIn}}, 1, 0},
    {"release without a press", true, {{EventType::kMouseEnter, kIn}, {EventType::kButtonUp, kIn}}, 0, state::kHot},
    {"double click counts as a press", true, {{EventType::kDoubleClick, kIn}, {EventType::kButtonUp, kIn}}, 1, 0},
    {"held: pushed only while over it", true, {{EventType::kButtonDown, kIn}, {EventType::kMouseMove, kOut}}, 0, 0},
    {"held inside", true, {{EventType::kButtonDown, kIn}}, 0, state::kPushed},
    {"leave clears hot", true, {{EventType::kMouseEnter, kIn}, {EventType::kMouseLeave, kOut}}, 0, 0},
    {"disabled ignores everything", false,
     {{EventType::kMouseEnter, kIn}, {EventType::kButtonDown, kIn}, {EventType::kButtonUp, kIn}}, 0, 0},
};

// Runs the table on a fresh host and control per case, so no capture or notification carries over.
// Being a template, it holds Option to the same mouse rules as Button.
template <typename T>
void RunSequences() {
  for (const auto& c : kSequences) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    T control;
    control.SetName(L"c");
    control.SetHost(&host, nullptr);
    control.SetPos({0, 0, 50, 20});
    control.SetEnabled(c.enabled);
    for (const Step& s : c.steps) control.DoEvent(MouseAt(s.type, s.x, 5));
    EXPECT_EQ(static_cast<int>(host.notifications.size()), c.clicks);
    for (const auto& n : host.notifications) {
      EXPECT_EQ(n.type, L"click");
      EXPECT_EQ(n.sender, &control);
    }
    // Only these two flags are compared; other bits of the state do not matter here.
    EXPECT_EQ(control.GetState() & (state::kHot | state::kPushed), c.state);
    // Sequences that end while the button is held may rightly keep the capture, so only those
    // ending in a release are checked.
    if (c.steps.back().type == EventType::kButtonUp) {
      EXPECT_EQ(host.capture, nullptr);
    }
  }
}

TEST(Button, EventSequences) { RunSequences<Button>(); }

TEST(Option, EventSequencesAsAButton) { RunSequences<Option>(); }

TEST(Button, KeysClickOnlyWhenEnabled) {
  FakeHost host;
  Button b;
  b.SetHost(&host, nullptr);
  Event key = Plain(EventType::kKeyDown);
  key.key = 0x0D;  // return
  b.DoEvent(key);
  key.key = 0x41;  // 'A': nothing
  b.DoEvent(key);
  // One notification for the two keys: return clicked, the letter did not. The count runs on, so
  // after the disabled key press it must still be 1.
  EXPECT_EQ(host.notifications.size(), 1u);
  b.SetEnabled(false);
  key.key = 0x20;  // space
  b.DoEvent(key);
  EXPECT_EQ(host.notifications.size(), 1u);
}

TEST(Button, DisablingWhileHeldReleasesTheCapture) {
  FakeHost host;
  Button b;
  b.SetHost(&host, nullptr);
  b.SetPos({0, 0, 50, 20});
  b.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
  EXPECT_EQ(host.capture, &b);
  // Disabling has to give up the capture itself. A disabled button ignores the later release, so
  // nothing else would free the mouse.
  b.SetEnabled(false);
  EXPECT_EQ(host.capture, nullptr);
  b.DoEvent(MouseAt(EventType::kButtonUp, kIn, 5));
  EXPECT_TRUE(host.notifications.empty());
}

TEST(Button, HiddenWhileHeldDoesNotClick) {
  FakeHost host;
  Button b;
  b.SetHost(&host, nullptr);
  b.SetPos({0, 0, 50, 20});
  b.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
  // Hiding ends the press in the same way: the release that follows finds no press to complete.
  b.SetVisible(false);
  EXPECT_EQ(host.capture, nullptr);
  b.DoEvent(MouseAt(EventType::kButtonUp, kIn, 5));
  EXPECT_TRUE(host.notifications.empty());
  // Without clearing the flag the button would still look pressed when it is shown again.
  EXPECT_EQ(b.GetState() & state::kPushed, 0u);
}

TEST(Button, StatePicturesAndColours) {
  FakeHost host;
  Button b;
  b.SetHost(&host, nullptr);
  b.SetPos({0, 0, 75, 26});
  ASSERT_TRUE(b.SetAttribute(L"normalimage", L"file='ok.png' source='0,0,75,26'"));
  ASSERT_TRUE(b.SetAttribute(L"hotimage", L"file='ok.png' source='75,0,150,26'"));
  ASSERT_TRUE(b.SetAttribute(L"pushedimage", L"file='ok.png' source='150,0,225,26'"));
  // Repaints from an empty list and tells the picture by the left edge of its source. The cells
  // are 75 wide, so 0 is normal, 75 hot and 150 pushed; -1 means no picture was painted.
  auto painted_source = [&] {
    host.canvas.ops.clear();
    b.DoPaint(host.canvas, b.GetPos());
    const auto pictures = host.canvas.Of("picture");
    return pictures.empty() ? -1 : pictures.back().picture.source.left;
  };
  EXPECT_EQ(painted_source(), 0);
  b.DoEvent(MouseAt(EventType::kMouseEnter, kIn, 5));
  EXPECT_EQ(painted_source(), 75);
  b.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
  EXPECT_EQ(painted_source(), 150);
  b.DoEvent(MouseAt(EventType::kButtonUp, kIn, 5));
  // The pointer is still over the button after the release, so it falls back to hot and not to
  // normal.
  EXPECT_EQ(painted_source(), 75);
  b.SetEnabled(false);  // no disabled picture: the normal one
  EXPECT_EQ(painted_source(), 0);

  Button coloured;
  coloured.SetHost(&host, nullptr);
  coloured.SetPos({0, 0, 85, 35});
  coloured.ApplyAttributeList(
      L"bkcolor=\"#ffef7f21\" hotbkcolor=\"#ffff8d30\" pushedbkcolor=\"#ffe37820\" borderround=\"2,2\"");
  // The same idea for colours. With borderround set the background arrives as a "round" operation,
  // so looking for "fill" would find nothing; 0 means none was painted.
  auto fill = [&] {
    host.canvas.ops.clear();
    coloured.DoPaint(host.canvas, coloured.GetPos());
    const auto fills = host.canvas.Of("round");
    return fills.empty() ? 0u : fills.front().colour;
  };
  EXPECT_EQ(fill(), 0xFFEF7F21u);
  coloured.DoEvent(MouseAt(EventType::kMouseEnter, kIn, 5));
  EXPECT_EQ(fill(), 0xFFFF8D30u);
  coloured.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
  EXPECT_EQ(fill(), 0xFFE37820u);
}

// Records, at the moment of each notification, whether the option was already selected. It keeps a
// reference, so the option must outlive it.
class Listener {
 public:
  explicit Listener(Option& option) : option_(option) {}
  bool OnClick(const Notification& n) {
    seen.push_back(n.type == L"click" && option_.IsSelected());
    return true;
  }
  std::vector<bool> seen;  // selected state as each click saw it

 private:
  Option& option_;
};

TEST(Option, ClickTogglesFirstAndDelegatesSeeTheNewState) {
  FakeHost host;
  Option o;
  o.SetHost(&host, nullptr);
  o.SetPos({0, 0, 50, 15});
  ASSERT_TRUE(o.SetAttribute(L"selected", L"true"));
  Listener listener(o);
  o.OnNotify += MakeDelegate(&listener, &Listener::OnClick);
  // The option starts selected, so three clicks must be seen as false, true, false. If the
  // delegates ran before the toggle they would see true, false, true.
  for (int i = 0; i < 3; ++i) {
    o.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
    o.DoEvent(MouseAt(EventType::kButtonUp, kIn, 5));
  }
  EXPECT_EQ(listener.seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(o.IsSelected());

  o.SetEnabled(false);
  o.DoEvent(MouseAt(EventType::kButtonDown, kIn, 5));
  o.DoEvent(MouseAt(EventType::kButtonUp, kIn, 5));
  EXPECT_EQ(listener.seen.size(), 3u);
  EXPECT_FALSE(o.IsSelected());
}

TEST(Option, SelectedPictureWins) {
  FakeHost host;
  Option o;
  o.SetHost(&host, nullptr);
  o.SetPos({0, 0, 100, 15});
  o.ApplyAttributeList(
      L"normalimage=\"file='icon/option.png' source='0,0,12,12' dest='0,3,12,15'\" "
      L"hotimage=\"file='icon/option.png' source='12,0,24,12' dest='0,3,12,15'\" "
      L"selectedimage=\"file='icon/option.png' source='24,0,36,12' dest='0,3,12,15'\"");
  // at(0) throws if nothing was painted, which fails the test instead of reading past the end.
  auto source_left = [&] {
    host.canvas.ops.clear();
    o.DoPaint(host.canvas, o.GetPos());
    return host.canvas.Of("picture").at(0).picture.source.left;
  };
  EXPECT_EQ(source_left(), 0);
  o.DoEvent(MouseAt(EventType::kMouseEnter, kIn, 5));
  EXPECT_EQ(source_left(), 12);
  // The pointer is still over the option, so the selected picture has to win over the hot one: 24,
  // not 12.
  o.Selected(true);
  EXPECT_EQ(source_left(), 24);
  EXPECT_TRUE(host.notifications.empty());  // Selected() does not notify
}

}  // namespace
}  // namespace kit::test
