// Tab order and the navigation keys on a small page like the installer's
// first one: a window cut shorter than its layout, a disabled button, a
// hidden page and a title bar outside the tab scope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/event.h"
#include "kit/focus_order.h"
#include "kit/focus_ring.h"
#include "kit/key_navigation.h"
#include "kit/option.h"
#include "tests/kit/layout_fixture.h"

namespace kit::test {
namespace {

// 300 x 200 laid out; the window shows the top 120 units only.
const char kPage[] = R"(<Window size="300,200">
  <VerticalLayout>
    <HorizontalLayout name="bar" height="20">
      <Label name="title" text="标题"/>
      <Button name="close" width="20" tooltip="关闭"/>
    </HorizontalLayout>
    <TabLayout name="pages">
      <VerticalLayout name="first">
        <Button name="install" height="40"/>
        <HorizontalLayout height="20">
          <Option name="agree" width="80" text="同意"/>
          <Button name="license" width="60"/>
          <Button name="off" width="60" enabled="false"/>
          <Button name="gone" width="60" visible="false"/>
        </HorizontalLayout>
        <HorizontalLayout height="30" padding="0,40,0,0">
          <Edit name="path" width="200"/>
          <Button name="browse" width="60"/>
        </HorizontalLayout>
      </VerticalLayout>
      <VerticalLayout name="second">
        <Button name="hide" height="30"/>
      </VerticalLayout>
    </TabLayout>
  </VerticalLayout>
</Window>)";

// The directory row starts at 20 (bar) + 40 (install) + 20 (option row) + 40 (its top padding) =
// 120, exactly the bottom edge of kShort. So nothing of "path" or "browse" lies in the short
// window, while kTall holds the row at 120 to 150.
const Rect kShort{0, 0, 300, 120};
const Rect kTall{0, 0, 300, 200};

// Joins the names with single blanks, so one string comparison checks members and order together
// and a failure prints both lists. An empty list gives an empty string.
std::wstring Names(const std::vector<Control*>& controls) {
  std::wstring names;
  for (const Control* c : controls) names += (names.empty() ? L"" : L" ") + c->GetName();
  return names;
}

class KeyNavigationTest : public testing::Test {
 protected:
  // The second page is hidden by hand, and the layout runs again so that the rectangles belong to
  // the new visibility. Each test then starts with "first" as the only visible page.
  void SetUp() override {
    ui_ = BuildAndLayout(kPage, kTall);
    ASSERT_TRUE(ui_);
    ui_->built.root->FindByName(L"second")->SetVisible(false);
    ui_->Layout(kTall);
  }
  Control* C(const wchar_t* name) { return ui_->Find(name); }
  // Describes the keyboard state of the page. The scope is "pages", so the cancel button in the
  // title bar is outside the tab order yet still reachable by Esc. A null focus means that no
  // control has it. The result is a copy that a test may alter before it is used.
  KeyboardSetup KeysFor(const wchar_t* focus, const Rect& view = kShort) {
    KeyboardSetup s;
    s.scope = C(L"pages");
    s.view = view;
    s.focus = focus != nullptr ? C(focus) : nullptr;
    s.default_button = C(L"install");
    s.cancel_button = C(L"close");
    return s;
  }
  std::unique_ptr<LaidOut> ui_;
};

// "off" is disabled, "gone" is invisible and "close" lies outside the scope, so three names remain
// in the short window.
TEST_F(KeyNavigationTest, FocusOrderTakesUsableControlsOfTheScopeInReadingOrder) {
  EXPECT_EQ(Names(FocusOrder(C(L"pages"), kShort)), L"install agree license");
  // The window grown to its layout shows the directory row too.
  EXPECT_EQ(Names(FocusOrder(C(L"pages"), kTall)), L"install agree license path browse");
  // A control that is enabled again, and another page.
  C(L"off")->SetEnabled(true);
  // No layout pass is needed here: "off" already has its place, and the order is worked out afresh
  // by this call.
  EXPECT_EQ(Names(FocusOrder(C(L"pages"), kShort)), L"install agree license off");
  C(L"first")->SetVisible(false);
  C(L"second")->SetVisible(true);
  // The page shown now needs its rectangles before the order is compared with the window. "hide"
  // then lies at 20 to 50, inside kShort.
  ui_->Layout(kTall);
  EXPECT_EQ(Names(FocusOrder(C(L"pages"), kShort)), L"hide");
}

// With the order install, agree, license, a step past either end comes out at the other. Without a
// usable starting point the walk begins at the first control, or at the last when going backwards.
TEST_F(KeyNavigationTest, NextInFocusOrderWrapsBothWays) {
  const std::vector<Control*> order = FocusOrder(C(L"pages"), kShort);
  struct Case {
    const wchar_t* from;
    bool backwards;
    const wchar_t* to;
  } const cases[] = {
      {nullptr, false, L"install"}, {nullptr, true, L"license"},   {L"install", false, L"agree"},
      {L"license", false, L"install"}, {L"install", true, L"license"}, {L"agree", true, L"install"},
      {L"close", false, L"install"},  // outside the order: starts again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from != nullptr ? c.from : L"(none)");
    Control* to = NextInFocusOrder(order, c.from != nullptr ? C(c.from) : nullptr, c.backwards);
    // The name is read through this pointer on the next line, so a null has to end the test first.
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->GetName(), c.to);
  }
  // An empty order has nothing to wrap to and gives null, which a caller must expect.
  EXPECT_EQ(NextInFocusOrder({}, nullptr, false), nullptr);
}

// Each row is one key press with its own focus. kNone leaves the key to others and carries no
// target; the other commands in this table name the control they act on, which need not be the
// focused one: Esc goes to "close" from anywhere.
TEST_F(KeyNavigationTest, KeysDecideByFocusAndModifiers) {
  struct Case {
    const char* what;
    const wchar_t* focus;
    unsigned key;
    unsigned modifiers;
    KeyCommand command;
    const wchar_t* target;
  } const cases[] = {
      {"Tab from nothing", nullptr, vk::kTab, 0, KeyCommand::kMoveFocus, L"install"},
      {"Tab onward", L"agree", vk::kTab, 0, KeyCommand::kMoveFocus, L"license"},
      {"Shift+Tab back", L"agree", vk::kTab, modifier::kShift, KeyCommand::kMoveFocus, L"install"},
      {"Ctrl+Tab is not ours", L"agree", vk::kTab, modifier::kControl, KeyCommand::kNone, nullptr},
      {"Enter on a button presses it", L"license", vk::kReturn, 0, KeyCommand::kPress, L"license"},
      {"Enter on an option toggles it", L"agree", vk::kReturn, 0, KeyCommand::kPress, L"agree"},
      {"Enter without focus is the default button", nullptr, vk::kReturn, 0, KeyCommand::kPress, L"install"},
      {"Enter in the edit confirms its text", L"path", vk::kReturn, 0, KeyCommand::kConfirm, L"path"},
      {"Alt+Enter is not ours", nullptr, vk::kReturn, modifier::kAlt, KeyCommand::kNone, nullptr},
      {"Space presses the focused button", L"license", vk::kSpace, 0, KeyCommand::kPress, L"license"},
      {"Space in the edit is text", L"path", vk::kSpace, 0, KeyCommand::kNone, nullptr},
      {"Space without focus is nothing", nullptr, vk::kSpace, 0, KeyCommand::kNone, nullptr},
      {"Esc is the cancel button", L"agree", vk::kEscape, 0, KeyCommand::kPress, L"close"},
      {"Esc in the edit too", L"path", vk::kEscape, 0, KeyCommand::kPress, L"close"},
      {"other keys go to the control", L"path", 0x41, 0, KeyCommand::kNone, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tall window is used because some rows put the focus on "path", which the short one does
    // not show.
    const KeyDecision d = DecideNavigationKey(KeysFor(c.focus, kTall), c.key, c.modifiers);
    EXPECT_EQ(d.command, c.command);
    // A null name cannot be looked up with C(), so rows without a target are compared with nullptr
    // directly.
    if (c.target == nullptr) EXPECT_EQ(d.target, nullptr);
    else EXPECT_EQ(d.target, C(c.target));
  }
}

// Enter and Esc must not reach anything else when their button cannot be used. The answer is then
// kSwallow rather than kNone, and no other button is pressed instead.
TEST_F(KeyNavigationTest, UnusableDefaultOrCancelButtonSwallowsTheKey) {
  C(L"install")->SetEnabled(false);
  EXPECT_EQ(DecideNavigationKey(KeysFor(nullptr), vk::kReturn, 0).command, KeyCommand::kSwallow);
  // A disabled focused button does not take Enter either: the default does.
  C(L"install")->SetEnabled(true);
  C(L"license")->SetEnabled(false);
  const KeyDecision d = DecideNavigationKey(KeysFor(L"license"), vk::kReturn, 0);
  EXPECT_EQ(d.command, KeyCommand::kPress);
  EXPECT_EQ(d.target, C(L"install"));
  // The default button on a page that is not shown.
  C(L"first")->SetVisible(false);
  // "install" is itself enabled again here; only its page is hidden. The state of the parents
  // therefore counts as much as the button's own.
  EXPECT_EQ(DecideNavigationKey(KeysFor(nullptr), vk::kReturn, 0).command, KeyCommand::kSwallow);
  // This setup has no cancel button at all, which must end like an unusable one. Both pages are
  // hidden by now, so the same setup also gives Tab an empty order further down.
  KeyboardSetup none = KeysFor(nullptr);
  none.cancel_button = nullptr;
  EXPECT_EQ(DecideNavigationKey(none, vk::kEscape, 0).command, KeyCommand::kSwallow);
  // Nothing to tab to.
  EXPECT_EQ(DecideNavigationKey(none, vk::kTab, 0).command, KeyCommand::kSwallow);
}

// The ring lies 3 units outside the control on each side and is then cut to the window. For {356,
// 0, 390, 34} that is {353, -3, 393, 37} before the cut and {353, 0, 390, 37} after it.
TEST(FocusRingTest, LiesAroundTheControlAndInsideTheWindow) {
  const Rect view{0, 0, 390, 200};
  struct Case {
    const char* what;
    Rect control;
    Rect ring;
  } const cases[] = {
      {"inside", {100, 150, 175, 176}, {97, 147, 178, 179}},
      {"at the top right corner", {356, 0, 390, 34}, {353, 0, 390, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect ring = FocusRingRect(c.control, view);
    EXPECT_EQ(ring, c.ring);
  }
  // A control wholly past the right edge at 390 would have its ring start at 397, so the cut
  // leaves nothing to draw.
  EXPECT_TRUE(FocusRingRect({400, 0, 420, 20}, view).IsEmpty());
}

}  // namespace
}  // namespace kit::test
