// The frameless window's hit-test rule.
#include "kit/hit_test.h"

#include <gtest/gtest.h>

#include "kit/button.h"
#include "kit/edit.h"
#include "kit/label.h"
#include "kit/option.h"
#include "kit/vertical_layout.h"

namespace kit {
namespace {

TEST(HitTest, ClassesClickableInsideTheCaption) {
  // The match is on the exact class name: "buttonui" in lower case and the empty name both count
  // as not clickable.
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"ButtonUI", true},         {L"OptionUI", true},     {L"EditUI", true},       {L"LabelUI", false},
      {L"ControlUI", false},       {L"ContainerUI", false}, {L"TextUI", false},      {L"VerticalLayoutUI", false},
      {L"HorizontalLayoutUI", false}, {L"buttonui", false}, {L"", false},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(IsClickableInCaption(name), want);
}

TEST(HitTest, NonClientCodes) {
  const Rect client{0, 0, 390, 200};
  // Left, top and right are insets from the client's edges, while bottom is the height of the
  // caption, here 35. In the sizebox below each field is the thickness of the border on that side.
  const Rect caption{0, 0, 0, 35};
  const Rect sizebox{4, 4, 4, 4};
  Button button;
  CLabelUI label;
  Option option;
  Edit edit;
  VerticalLayout layout;
  struct Case {
    const char* what;
    Point pt;
    Rect box;
    bool maximised;
    const Control* at;
    int want;
  };
  // The border is tried before the caption: (1, 1) lies in both and gives the corner. With the
  // client 390 x 200 and a border of 4, the right edge begins at x = 386 and the bottom one at y =
  // 196. An empty box or a maximised window has no border, so the same points fall through to the
  // caption or the client area. In the caption the control decides: a clickable one, or none at
  // all, gives kClient.
  const Case cases[] = {
      {"caption over a label", {100, 10}, {}, false, &label, hit::kCaption},
      {"caption over a layout", {100, 10}, {}, false, &layout, hit::kCaption},
      {"caption over a button", {370, 10}, {}, false, &button, hit::kClient},
      {"caption over an option", {100, 10}, {}, false, &option, hit::kClient},
      {"caption over an edit", {100, 10}, {}, false, &edit, hit::kClient},
      {"caption over nothing", {100, 10}, {}, false, nullptr, hit::kClient},
      {"below the caption", {100, 35}, {}, false, &label, hit::kClient},
      {"no sizebox: corner is caption", {0, 0}, {}, false, &label, hit::kCaption},
      {"top-left corner", {1, 1}, sizebox, false, &label, hit::kTopLeft},
      {"top-right corner", {388, 1}, sizebox, false, &label, hit::kTopRight},
      {"top edge", {100, 2}, sizebox, false, &label, hit::kTop},
      {"bottom-left", {1, 198}, sizebox, false, &label, hit::kBottomLeft},
      {"bottom-right", {389, 199}, sizebox, false, &label, hit::kBottomRight},
      {"bottom edge", {100, 199}, sizebox, false, &label, hit::kBottom},
      {"left edge", {2, 100}, sizebox, false, &label, hit::kLeft},
      {"right edge", {388, 100}, sizebox, false, &label, hit::kRight},
      {"maximised: no border", {1, 1}, sizebox, true, &label, hit::kCaption},
      {"maximised: no border below", {1, 199}, sizebox, true, &label, hit::kClient},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NonClientHit(client, c.box, caption, c.pt, c.maximised, c.at), c.want) << c.what;
  }
}

TEST(HitTest, CaptionInsetsFromTheSides) {
  const Rect client{0, 0, 550, 375};
  // The caption runs from x = 10 up to, but not including, 550 - 20 = 530, and from y = 0 up to,
  // but not including, 30. The points sit on both sides of those limits.
  const Rect caption{10, 0, 20, 30};
  EXPECT_FALSE(InCaption(client, caption, {9, 5}));
  EXPECT_TRUE(InCaption(client, caption, {10, 5}));
  EXPECT_TRUE(InCaption(client, caption, {529, 5}));
  EXPECT_FALSE(InCaption(client, caption, {530, 5}));
  EXPECT_FALSE(InCaption(client, caption, {100, 30}));
}

TEST(HitTest, FindAtPrefersFloatingAndLaterChildren) {
  VerticalLayout root;
  auto* a = root.Add(std::make_unique<Control>());
  a->SetFixedHeight(50);
  auto* floating = root.Add(std::make_unique<Button>());
  floating->SetFloat(true);
  floating->SetFloatPos({0, 0, 100, 20});
  auto* hidden = root.Add(std::make_unique<Button>());
  hidden->SetFloat(true);
  hidden->SetFloatPos({0, 0, 100, 40});
  hidden->SetVisible(false);
  // The floating button takes no room in the column, so a still gets y from 0 to 50 and lies
  // partly under it. The hidden button covers (5, 30) too, which is why finding a there shows that
  // it was passed over.
  root.SetPos({0, 0, 100, 100});
  EXPECT_EQ(root.FindAt({5, 5}), floating);   // above a
  EXPECT_EQ(root.FindAt({5, 30}), a);         // the hidden one is not found
  EXPECT_EQ(root.FindAt({5, 70}), &root);     // empty part of the layout
  EXPECT_EQ(root.FindAt({500, 5}), nullptr);  // outside
  a->SetEnabled(false);
  EXPECT_EQ(root.FindAt({5, 30}), a);         // disabled controls are found too
}

}  // namespace
}  // namespace kit
