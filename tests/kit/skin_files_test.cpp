// The skin's real layout files, read from skin/ of the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/builder.h"
#include "kit/button.h"
#include "kit/label.h"
#include "kit/utf8.h"
#include "tests/kit/fake_host.h"

namespace kit::test {
namespace {

// The folder is found at run time: LANQI_SOURCE_DIR when it is set, otherwise the current
// directory, so without the variable the tests must be started from the root of the source tree.
std::filesystem::path SkinFolder() {
  const char* source = std::getenv("LANQI_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "skin";
}

// Stands in for the message box's own text class.
class TextExCallback : public IDialogBuilderCallback {
 public:
  // Answers only TextEx, with a plain label. For any other name it returns null, and the standard
  // classes still have to come out of the builder.
  std::unique_ptr<Control> CreateControl(std::wstring_view name) override {
    return name == L"TextEx" ? std::make_unique<CLabelUI>() : nullptr;
  }
};

// The skin source and the callback live only for this call, while the tests go on using the
// returned tree, so the tree must hold nothing that points back to them.
BuildResult BuildSkinFile(const std::wstring& file) {
  FolderSkinSource skin(SkinFolder().wstring());
  TextExCallback cb;
  return DialogBuilder(skin).Build(file, &cb);
}

TEST(SkinFiles, EveryLayoutBuildsWithoutWarnings) {
  int layouts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SkinFolder())) {
    // The string bundle shares the extension but is not built as a layout. Any other XML file
    // added under skin/ is picked up here without touching the test.
    if (entry.path().extension() != ".xml" || entry.path().filename() == "string_bundle.xml") continue;
    const std::wstring file = std::filesystem::relative(entry.path(), SkinFolder()).wstring();
    const BuildResult r = BuildSkinFile(file);
    // EXPECT rather than ASSERT, so one broken layout does not hide the results of those after it.
    EXPECT_TRUE(r.ok()) << Utf8FromWide(r.error);
    for (const auto& w : r.warnings) ADD_FAILURE() << Utf8FromWide(w);
    ++layouts;
  }
  // With no layouts found the loop would check nothing and still pass.
  EXPECT_GT(layouts, 0) << SkinFolder();
}

TEST(SkinFiles, MessageBoxLayout) {
  const BuildResult r = BuildSkinFile(L"msgbox\\MsgWnd.xml");
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  EXPECT_EQ(r.settings.size, (Size{390, 200}));
  EXPECT_EQ(r.settings.caption, (Rect{0, 0, 0, 35}));
  ASSERT_EQ(r.settings.fonts.size(), 2u);
  EXPECT_EQ(r.settings.fonts[0], (FontDef{L"\u5FAE\u8F6F\u96C5\u9ED1", 14, true, false, false}));
  EXPECT_EQ(r.settings.fonts[1], (FontDef{L"\u5FAE\u8F6F\u96C5\u9ED1", 16, false, false, false}));
  EXPECT_EQ(r.settings.default_font, 0);

  const Control& root = *r.root;
  EXPECT_EQ(root.GetClass(), L"VerticalLayoutUI");
  EXPECT_EQ(root.GetBkColor(), 0xFFFFFFFFu);
  EXPECT_EQ(root.GetBorderSize(), 1);
  EXPECT_EQ(root.GetBorderColor(), 0xFF171717u);

  // One row per named control. A zero in fixed leaves that axis to the parent's layout: title_main
  // has {250, 0} and comes out 250 x 34 below. Padding reads left, top, right, bottom.
  struct Want {
    const wchar_t* name;
    const wchar_t* cls;
    Size fixed;
    Rect padding;
    bool visible;
    Argb text_colour;
    const wchar_t* picture;  // background picture, or the normal state picture of a button
  };
  // The sub-title, the icons, their container and the body text start hidden, yet FindByName must
  // still find them.
  const Want wants[] = {
      {L"l_title", L"HorizontalLayoutUI", {0, 34}, {}, true, 0, L""},
      {L"msgbox_logo", L"ControlUI", {18, 18}, {5, 8, 0, 0}, true, 0, L"icon/logo.png"},
      {L"title_main", L"LabelUI", {250, 0}, {10, 0, 0, 0}, true, 0xFFE5E5E5, L""},
      {L"btn_close", L"ButtonUI", {34, 34}, {}, true, 0, L"msgbox/btn_close.png"},
      {L"l_main", L"VerticalLayoutUI", {0, 0}, {0, 30, 0, 30}, true, 0, L""},
      {L"title_sub", L"LabelUI", {288, 0}, {50, 0, 0, 15}, false, 0xFF333333, L""},
      {L"l_body", L"HorizontalLayoutUI", {288, 0}, {50, 0, 0, 0}, true, 0, L""},
      {L"icon_container", L"ContainerUI", {25, 25}, {0, 0, 10, 0}, false, 0, L""},
      {L"icon_ok", L"LabelUI", {25, 25}, {}, false, 0, L"msgbox/ok.png"},
      {L"icon_info", L"LabelUI", {25, 25}, {}, false, 0, L"msgbox/info.png"},
      {L"icon_warning", L"LabelUI", {25, 25}, {}, false, 0, L"msgbox/warning.png"},
      {L"icon_error", L"LabelUI", {25, 25}, {}, false, 0, L"msgbox/error.png"},
      {L"body", L"LabelUI", {0, 0}, {0, 4, 0, 0}, false, 0xFF666666, L""},
      {L"l_btn", L"HorizontalLayoutUI", {0, 26}, {0, 0, 0, 38}, true, 0, L""},
      {L"btn_cancel", L"ButtonUI", {75, 26}, {114, 0, 10, 0}, true, 0, L"msgbox/btn_cancel.png"},
      {L"btn_ok", L"ButtonUI", {75, 26}, {}, true, 0, L"msgbox/btn_ok.png"},
  };
  for (const auto& w : wants) {
    SCOPED_TRACE(Utf8FromWide(w.name));
    Control* c = r.root->FindByName(w.name);
    // Has to stop the test, since the pointer is used next; rows after a missing control are then
    // not checked.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetClass(), w.cls);
    EXPECT_EQ(c->GetFixedWidth(), w.fixed.cx);
    EXPECT_EQ(c->GetFixedHeight(), w.fixed.cy);
    EXPECT_EQ(c->GetPadding(), w.padding);
    EXPECT_EQ(c->IsVisible(), w.visible);
    EXPECT_EQ(c->GetTextColor(), w.text_colour);
    // A button keeps one picture per state, so its normal one is compared; for other classes the
    // cast gives null and the background picture is used.
    auto* button = dynamic_cast<Button*>(c);
    EXPECT_EQ(button != nullptr ? button->Pictures().normal.file : c->GetBkImage().file, w.picture);
  }
  EXPECT_EQ(r.root->FindByName(L"l_title")->GetBkColor(), 0xFF323740u);
  EXPECT_EQ(r.root->FindByName(L"body")->GetFont(), 1);
  EXPECT_EQ(r.root->FindByName(L"title_sub")->GetTextStyle() & 1u, 1u);  // centred

  // Button states: three pictures side by side.
  struct States {
    const wchar_t* name;
    int step;
    int height;
  };
  // step is the width of one state. For btn_cancel the normal picture spans 0 to 75, the hot one
  // 75 to 150 and the pushed one 150 to 225.
  for (const States& s : {States{L"btn_close", 34, 34}, States{L"btn_cancel", 75, 26}, States{L"btn_ok", 75, 26}}) {
    auto* b = dynamic_cast<Button*>(r.root->FindByName(s.name));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Pictures().normal.source, (Rect{0, 0, s.step, s.height}));
    EXPECT_EQ(b->Pictures().hot.source, (Rect{s.step, 0, 2 * s.step, s.height}));
    EXPECT_EQ(b->Pictures().pushed.source, (Rect{2 * s.step, 0, 3 * s.step, s.height}));
    EXPECT_TRUE(b->Pictures().disabled.IsEmpty());
  }

  // Laid out at its size the frame follows: the title bar on top, buttons
  // 38 above the bottom border, the close button at the right end.
  FakeHost host;
  r.root->SetHost(&host, nullptr);
  r.root->SetPos({0, 0, 390, 200});
  // The border of 1 insets the content to 1..389 across and 1..199 down; the fixed height of 34
  // puts the bar's bottom at 35.
  EXPECT_EQ(r.root->FindByName(L"l_title")->GetPos(), (Rect{1, 1, 389, 35}));
  EXPECT_EQ(r.root->FindByName(L"btn_close")->GetPos(), (Rect{355, 1, 389, 35}));
  // The logo ends at 1 + 5 + 18 = 24, and the title's own left padding of 10 puts it at 34.
  EXPECT_EQ(r.root->FindByName(L"title_main")->GetPos(), (Rect{34, 1, 284, 35}));
  // Counted from the bottom: 199 - 38 = 161, less the height of 26 gives 135.
  EXPECT_EQ(r.root->FindByName(L"l_btn")->GetPos(), (Rect{1, 135, 389, 161}));
  // 1 + 114 = 115, and 75 wide gives 190; the right padding of 10 then starts btn_ok at 200.
  EXPECT_EQ(r.root->FindByName(L"btn_cancel")->GetPos(), (Rect{115, 135, 190, 161}));
  EXPECT_EQ(r.root->FindByName(L"btn_ok")->GetPos(), (Rect{200, 135, 275, 161}));
  // With no fixed height it takes what the two bars leave, less its padding: 35 + 30 = 65 down to
  // 135 - 30 = 105.
  EXPECT_EQ(r.root->FindByName(L"l_main")->GetPos(), (Rect{1, 65, 389, 105}));
  EXPECT_EQ(r.root->FindByName(L"l_body")->GetPos(), (Rect{51, 65, 339, 105}));
}

}  // namespace
}  // namespace kit::test
