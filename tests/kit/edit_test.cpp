// The edit control and its edit window: focus, typing, notifications.
#include <gtest/gtest.h>

#include "kit/edit.h"
#include "kit/vertical_layout.h"
#include "tests/kit/fake_host.h"

namespace kit::test {
namespace {

// An edit inside a layout with a host. The host is declared before the root and so is destroyed
// after the controls that use it. The layout owns the edit; the pointer is only a shortcut. The
// edit is added before SetHost() and SetPos(), so it gets both through its parent.
struct EditFixture {
  EditFixture() {
    edit = static_cast<Edit*>(root.Add(std::make_unique<Edit>()));
    edit->SetName(L"pathEdit");
    edit->SetFixedHeight(35);
    edit->SetTextPadding({10, 0, 10, 0});
    edit->SetText(L"C:\\Program Files (x86)\\QVRA");
    root.SetHost(&host, nullptr);
    root.SetPos({0, 0, 336, 100});
  }
  FakeHost host;
  VerticalLayout root;
  Edit* edit = nullptr;
};

TEST(Edit, ClickOpensTheEditWindowWithTheText) {
  EditFixture f;
  EXPECT_EQ(f.host.last_edit, nullptr);  // no window until it is needed
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  ASSERT_NE(f.host.last_edit, nullptr);
  EXPECT_EQ(f.host.focus, f.edit);
  EXPECT_TRUE(f.edit->IsEditing());
  EXPECT_TRUE(f.host.last_edit->visible);
  EXPECT_TRUE(f.host.last_edit->focused);
  EXPECT_EQ(f.host.last_edit->text, L"C:\\Program Files (x86)\\QVRA");
  // The edit window covers the control less its text padding: 0 + 10 on the left, 336 - 10 = 326
  // on the right, and the fixed height of 35.
  EXPECT_EQ(f.host.last_edit->bounds, (Rect{10, 0, 326, 35}));

  // While editing the control does not paint its own text.
  f.edit->DoPaint(f.host.canvas, f.edit->GetPos());
  // Otherwise the text would be drawn twice, by the control and by the edit window on top of it.
  EXPECT_TRUE(f.host.canvas.Of("text").empty());
}

TEST(Edit, TypingRaisesTextChangedAndLeavingRaisesKillFocusOnce) {
  EditFixture f;
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  f.host.last_edit->Type(L"D:\\lanqi");
  f.host.last_edit->Type(L"D:\\lanqi");  // no change, no notification
  EXPECT_EQ(f.edit->GetText(), L"D:\\lanqi");
  // Leaving reaches the control twice, first from the edit window and then from the host, and only
  // the first may notify.
  f.host.last_edit->LoseFocus();
  f.host.SetFocus(nullptr);  // the window follows; must not repeat "killfocus"
  EXPECT_EQ(f.host.Seen(), (std::vector<std::string>{"textchanged:pathEdit", "killfocus:pathEdit"}));
  EXPECT_FALSE(f.edit->IsEditing());
  EXPECT_FALSE(f.host.last_edit->visible);
  EXPECT_EQ(f.host.focus, nullptr);

  // The control paints the new text itself again.
  f.host.canvas.ops.clear();
  f.edit->DoPaint(f.host.canvas, f.edit->GetPos());
  ASSERT_EQ(f.host.canvas.Of("text").size(), 1u);
  EXPECT_EQ(f.host.canvas.Of("text")[0].text, L"D:\\lanqi");
}

TEST(Edit, EnterConfirmsTheTextAndTheEditingGoesOn) {
  EditFixture f;
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  f.host.last_edit->Type(L"D:\\mine");
  Event enter;
  enter.type = EventType::kKeyDown;
  enter.key = 0x0D;
  // Return goes to the control and not to the fake edit window. It raises "return" but leaves
  // focus and editing as they are.
  f.edit->DoEvent(enter);
  EXPECT_EQ(f.host.Seen(), (std::vector<std::string>{"textchanged:pathEdit", "return:pathEdit"}));
  EXPECT_TRUE(f.edit->IsEditing());
  EXPECT_EQ(f.host.focus, f.edit);
  // What the window makes of the confirmed text reaches the open edit window.
  f.edit->SetText(L"D:\\mine\\lanqi");
  EXPECT_EQ(f.host.last_edit->text, L"D:\\mine\\lanqi");
}

TEST(Edit, FocusMovingElsewhereEndsEditing) {
  EditFixture f;
  auto* other = f.root.Add(std::make_unique<Control>());
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  // Here the host moves the focus while the edit window reports nothing, so this path alone must
  // also end the editing.
  f.host.SetFocus(other);
  EXPECT_FALSE(f.edit->IsEditing());
  EXPECT_EQ(f.host.Seen(), (std::vector<std::string>{"killfocus:pathEdit"}));
}

TEST(Edit, DisabledOrHiddenEditsDoNotEdit) {
  EditFixture f;
  f.edit->SetEnabled(false);
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  EXPECT_EQ(f.host.focus, nullptr);
  EXPECT_FALSE(f.edit->IsEditing());

  f.edit->SetEnabled(true);
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  ASSERT_TRUE(f.edit->IsEditing());
  // The parent is hidden, not the edit itself, so the change has to travel down the tree to close
  // the edit window and drop the focus.
  f.root.SetVisible(false);  // its page goes away
  EXPECT_FALSE(f.edit->IsEditing());
  EXPECT_EQ(f.host.focus, nullptr);
  EXPECT_FALSE(f.host.last_edit->visible);
}

TEST(Edit, SetTextReachesTheOpenWindowWithoutNotifying) {
  EditFixture f;
  f.edit->DoEvent(MouseAt(EventType::kButtonDown, 20, 10));
  f.edit->SetText(L"E:\\x");
  EXPECT_EQ(f.host.last_edit->text, L"E:\\x");
  // Only typing notifies. A handler that sets the text in answer to "textchanged" would otherwise
  // call itself again.
  EXPECT_TRUE(f.host.notifications.empty());
  f.root.SetPos({0, 5, 336, 105});  // moved: the window follows
  // The control moved down by 5, so top and bottom become 5 and 35 + 5 = 40.
  EXPECT_EQ(f.host.last_edit->bounds, (Rect{10, 5, 326, 40}));
}

}  // namespace
}  // namespace kit::test
