// What a screen reader is told about a window's controls.
#include "kit/accessibility.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/edit.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/text.h"
#include "tests/kit/layout_fixture.h"

namespace kit::test {
namespace {

namespace as = accessible_state;

// The heights put the first five rows between 0 and 100. The edit's top padding of 100 then moves
// it down to 200, so a view of 150 cuts between the links and the edit. The last control ends at
// 295, inside the 300 the fixture lays out. Some controls are there to be left out: a banner with
// only a colour, a hidden label and a label without content.
const char kWindow[] = R"(<Window size="300,200">
  <VerticalLayout>
    <Control name="banner" height="20" bkcolor="#FF0000FF"/>
    <Button name="install" height="30"/>
    <HorizontalLayout height="20">
      <Option name="agree" width="80" text="已阅读并同意 " selected="true"/>
      <Button name="close" width="20" tooltip="关闭"/>
      <Label name="tip" width="60" text="安装前请阅读" visible="false"/>
      <Label name="empty" width="20"/>
      <Button name="off" width="60" text="浏览" enabled="false"/>
    </HorizontalLayout>
    <Progress name="bar" height="10" min="0" max="200" value="50"/>
    <Text name="links" height="20" showhtml="true" text="请阅读&lt;a https://example.invalid/&gt;用户协议&lt;/a&gt;"/>
    <Edit name="path" height="30" padding="0,100,0,0" text="C:\lanqi"/>
    <RichEdit name="licence" height="40" text="第一条&#10;第二条"/>
    <Label name="icon" width="25" height="25" bkimage="msgbox\warning.png"/>
  </VerticalLayout>
</Window>)";

class AccessibilityTest : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use ui_ without
  // checking it.
  void SetUp() override {
    ui_ = BuildAndLayout(kWindow, Rect{0, 0, 300, 300});
    ASSERT_TRUE(ui_);
  }
  // The pointer belongs to ui_. The tests also use it as an identity, to match items and to give
  // names to controls.
  Control* C(const wchar_t* name) { return ui_->Find(name); }
  std::unique_ptr<LaidOut> ui_;
};

TEST_F(AccessibilityTest, ShownControlsWithRoleNameStateAndValue) {
  // Names supplied by the window for controls that have no suitable text of their own. They are
  // looked up by control, and for the licence the given name takes the place of its text, which
  // moves to the value.
  const AccessibleNames names{{C(L"install"), L"立即安装"}, {C(L"licence"), L"用户协议"}, {C(L"icon"), L"警告"}};
  const Rect view{0, 0, 300, 150};  // the edit and what follows are cut off
  // The third argument is the control with the focus, so only the close button gets kFocused.
  const auto items = AccessibleChildren(ui_->built.root.get(), view, C(L"close"), names);

  struct Expected {
    const wchar_t* control;
    AccessibleRole role;
    const wchar_t* name;
    unsigned states;
    const wchar_t* value;
  } const expected[] = {
      {L"install", AccessibleRole::kPushButton, L"立即安装", as::kFocusable, L""},
      {L"agree", AccessibleRole::kCheckButton, L"已阅读并同意", as::kFocusable | as::kChecked, L""},
      {L"close", AccessibleRole::kPushButton, L"关闭", as::kFocusable | as::kFocused, L""},
      {L"off", AccessibleRole::kPushButton, L"浏览", as::kUnavailable, L""},
      {L"bar", AccessibleRole::kProgressBar, L"", 0, L"25%"},
      {L"links", AccessibleRole::kStaticText, L"请阅读<a https://example.invalid/>用户协议</a>", 0, L""},
      {L"links", AccessibleRole::kLink, L"用户协议", as::kFocusable, L""},
      {L"path", AccessibleRole::kEditableText, L"C:\\lanqi", as::kFocusable | as::kInvisible, L"C:\\lanqi"},
      // Named by the window, read as a whole; the text is the value.
      {L"licence", AccessibleRole::kDocument, L"用户协议", as::kFocusable | as::kReadOnly | as::kInvisible,
       L"第一条\n第二条"},
      {L"icon", AccessibleRole::kGraphic, L"警告", as::kInvisible, L""},
  };
  // Must be an ASSERT, because the loop uses the index of one list for the other.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.control);
    EXPECT_EQ(items[i].control, C(e.control));
    EXPECT_EQ(items[i].role, e.role);
    EXPECT_EQ(items[i].name, e.name);
    EXPECT_EQ(items[i].states, e.states);
    EXPECT_EQ(items[i].value, e.value);
  }
  EXPECT_EQ(items[0].location, C(L"install")->GetPos());
  // Item 6 is the link, which shares its control with item 5. Its location is the link's own
  // rectangle, not that of the whole Text.
  EXPECT_EQ(items[6].location, dynamic_cast<Text*>(C(L"links"))->Links().at(0).rect);
}

TEST_F(AccessibilityTest, StatesFollowTheControls) {
  dynamic_cast<Option*>(C(L"agree"))->Selected(false);
  C(L"install")->SetEnabled(false);
  dynamic_cast<Progress*>(C(L"bar"))->SetValue(200);
  C(L"tip")->SetVisible(true);
  // The label that has just been shown needs a position, so the layout runs again before the items
  // are read.
  ui_->Layout(Rect{0, 0, 300, 300});
  // This view covers the whole layout, with no focus and no given names. What changes against the
  // first test therefore comes from the controls and from these arguments.
  const auto items = AccessibleChildren(ui_->built.root.get(), Rect{0, 0, 300, 300}, nullptr, {});
  // Returns the first item of a control, or null if it has none. The pointer goes into items and
  // is valid as long as that list is.
  auto find = [&](const wchar_t* name) -> const AccessibleItem* {
    for (const auto& item : items) {
      if (item.control == C(name)) return &item;
    }
    return nullptr;
  };
  ASSERT_NE(find(L"install"), nullptr);
  // A disabled button loses kFocusable as well, so the state is exactly this one bit.
  EXPECT_EQ(find(L"install")->states, as::kUnavailable);
  EXPECT_EQ(find(L"install")->name, L"");  // no text, no tool tip, no given name
  EXPECT_EQ(find(L"agree")->states, as::kFocusable);
  EXPECT_EQ(find(L"bar")->value, L"100%");
  ASSERT_NE(find(L"tip"), nullptr);
  EXPECT_EQ(find(L"tip")->role, AccessibleRole::kStaticText);
  // The edit was kInvisible under the shorter view; now that it lies inside, the bit is gone.
  EXPECT_EQ(find(L"path")->states, as::kFocusable);
  // Both controls are visible and inside the view. They are left out because they have nothing to
  // tell: no text, no tool tip and no given name.
  EXPECT_EQ(find(L"empty"), nullptr);
  EXPECT_EQ(find(L"banner"), nullptr);
}

TEST(AccessibleDefaultAction, NamedForUsableButtonsAndOptionsOnly) {
  // The action needs a button or an option that is focusable and neither unavailable nor cut off.
  // For an option the word depends on its state: a checked one offers to clear the check, an
  // unchecked one to set it.
  const struct {
    AccessibleRole role;
    unsigned states;
    std::wstring action;
  } cases[] = {
      {AccessibleRole::kPushButton, as::kFocusable, L"按下"},
      {AccessibleRole::kCheckButton, as::kFocusable, L"选中"},
      {AccessibleRole::kCheckButton, as::kFocusable | as::kChecked, L"取消选中"},
      {AccessibleRole::kPushButton, as::kUnavailable, L""},
      {AccessibleRole::kPushButton, as::kFocusable | as::kInvisible, L""},  // cut off by the window
      {AccessibleRole::kDocument, as::kFocusable, L""},
      {AccessibleRole::kProgressBar, 0, L""},
  };
  for (const auto& c : cases) {
    // Only the role and the states are filled in, since the expected action follows from these two
    // alone.
    AccessibleItem item;
    item.role = c.role;
    item.states = c.states;
    EXPECT_EQ(DefaultActionOf(item), c.action) << static_cast<int>(c.role) << " states " << c.states;
  }
}

}  // namespace
}  // namespace kit::test
