// The layout builder: window settings, fonts, defaults, shared styles,
// includes, the callback and its errors; the string table and the skin.
#include "kit/builder.h"

#include <gtest/gtest.h>

#include "kit/button.h"
#include "kit/container.h"
#include "kit/label.h"
#include "kit/option.h"
#include "kit/rich_edit.h"
#include "kit/skin.h"
#include "kit/string_table.h"
#include "kit/utf8.h"
#include "tests/kit/fake_canvas.h"

namespace kit {
namespace {

// Stores the markup under the fixed name w.xml, which is why the expected errors and warnings in
// these tests begin with that name.
BuildResult BuildFrom(MapSkinSource& skin, const std::string& markup, IDialogBuilderCallback* cb = nullptr) {
  skin.Add(L"w.xml", markup);
  return DialogBuilder(skin).Build(L"w.xml", cb);
}

TEST(Builder, WindowSettingsAndFonts) {
  MapSkinSource skin;
  const BuildResult r = BuildFrom(skin, R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="550,485" sizebox="0,0,0,0" caption="0,0,0,30" mininfo="550,485" roundcorner="4,4"
        showshadow="true" shadowdarkness="75" shadowsharpness="200" shadowcolor="0x000000" shadowsize="4">
  <Font id="0" name="微软雅黑" size="14" default="true"/>
  <Font id="2" name="微软雅黑" size="14" bold="true"/>
  <Font name="宋体" size="12" underline="true"/>
  <VerticalLayout/>
</Window>)");
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  // An attribute that cannot be read leaves a warning and does not fail the build, so ok() alone
  // would not show that each one was accepted.
  EXPECT_TRUE(r.warnings.empty());
  const WindowSettings& s = r.settings;
  EXPECT_EQ(s.size, (Size{550, 485}));
  EXPECT_EQ(s.caption, (Rect{0, 0, 0, 30}));
  EXPECT_EQ(s.sizebox, (Rect{}));
  EXPECT_EQ(s.mininfo, (Size{550, 485}));
  EXPECT_EQ(s.roundcorner, (Size{4, 4}));
  EXPECT_TRUE(s.shadow.show);
  EXPECT_EQ(s.shadow.darkness, 75);
  EXPECT_EQ(s.shadow.sharpness, 200);
  EXPECT_EQ(s.shadow.colour, 0xFF000000u);
  EXPECT_EQ(s.shadow.size, 4);
  // The list is indexed by font id, so its size is the highest id plus one. The third font has no
  // id and takes the one after its predecessor.
  ASSERT_EQ(s.fonts.size(), 4u);  // 0, (1 unset), 2, and 3 following 2
  EXPECT_EQ(s.fonts[0], (FontDef{L"\u5FAE\u8F6F\u96C5\u9ED1", 14, false, false, false}));
  EXPECT_EQ(s.fonts[2], (FontDef{L"\u5FAE\u8F6F\u96C5\u9ED1", 14, true, false, false}));
  EXPECT_EQ(s.fonts[3], (FontDef{L"\u5B8B\u4F53", 12, false, true, false}));
  EXPECT_EQ(s.default_font, 0);
}

TEST(Builder, DefaultsThenStyleThenOwnAttributes) {
  MapSkinSource skin;
  // Three layers can set the same attribute, and the later one wins: the default for the element,
  // then the named style, then what the element itself says. For the text colour of "opt" that
  // means #FF333333 from the style, then #FF888888 of its own. The style "old_form" packs a whole
  // attribute list into its value, with the inner quotes written as entities.
  const BuildResult r = BuildFrom(skin, R"(<Window>
  <Default name="Button" height="20" textcolor="#FF111111"/>
  <Style name="checkbox_style" align="left" valign="center" height="15" textcolor="#FF333333" textpadding="17,0,6,0"
         normalimage="file='icon\option.png' source='0,0,12,12' dest='0,3,12,15'"
         selectedimage="file='icon\option.png' source='24,0,36,12' dest='0,3,12,15'"/>
  <Style name="old_form" value="width=&quot;33&quot; text=&quot;x&quot;"/>
  <VerticalLayout>
    <Button name="b1"/>
    <Button name="b2" textcolor="#FF222222"/>
    <Option name="opt" style="checkbox_style" selected="true" width="104" textcolor="#FF888888" textpadding="15,0,6,0"/>
    <Label name="l" style="old_form"/>
  </VerticalLayout>
</Window>)");
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  EXPECT_TRUE(r.warnings.empty());
  Control* b1 = r.root->FindByName(L"b1");
  EXPECT_EQ(b1->GetFixedHeight(), 20);
  EXPECT_EQ(b1->GetTextColor(), 0xFF111111u);
  // Its own colour replaces the #FF111111 that b1 keeps from the default.
  EXPECT_EQ(r.root->FindByName(L"b2")->GetTextColor(), 0xFF222222u);
  auto* opt = dynamic_cast<Option*>(r.root->FindByName(L"opt"));
  ASSERT_NE(opt, nullptr);
  EXPECT_TRUE(opt->IsSelected());
  EXPECT_EQ(opt->GetFixedHeight(), 15);
  EXPECT_EQ(opt->GetFixedWidth(), 104);
  EXPECT_EQ(opt->GetTextColor(), 0xFF888888u);  // own attribute over the style
  EXPECT_EQ(opt->GetTextPadding(), (Rect{15, 0, 6, 0}));
  // The style wrote icon\option.png; picture paths come out with forward slashes whatever the
  // markup used.
  EXPECT_EQ(opt->Pictures().normal.file, L"icon/option.png");
  EXPECT_EQ(opt->GetFixedHeight(), 15);
  Control* l = r.root->FindByName(L"l");
  // Both values come out of the packed list, which reads width="33" text="x" once the entities are
  // decoded.
  EXPECT_EQ(l->GetFixedWidth(), 33);
  EXPECT_EQ(l->GetText(), L"x");
}

TEST(Builder, IncludesBuildIntoTheParent) {
  MapSkinSource skin;
  skin.Add(L"sysbar.xml", R"(<HorizontalLayout name="bar" height="30"><Button name="closebtn"/></HorizontalLayout>)");
  // Added with a backslash but included below with a slash, so both spellings have to lead to the
  // same file. The Window around the page is only a wrapper: its defaults are taken over, and its
  // one control goes into the including layout.
  skin.Add(L"sub\\page.xml", R"(<Window><Default name="Label" height="7"/><VerticalLayout name="page"><Label name="in"/></VerticalLayout></Window>)");
  const BuildResult r = BuildFrom(skin, R"(<Window size="10,10">
  <VerticalLayout name="root">
    <Include source="sysbar.xml"/>
    <Include source="sub/page.xml"/>
    <Label name="after"/>
  </VerticalLayout>
</Window>)");
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  auto* root = dynamic_cast<Container*>(r.root.get());
  // Three children: bar, page and after. Neither the Include elements nor the wrapping Window
  // leave a control of their own.
  ASSERT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->GetItemAt(0)->GetName(), L"bar");
  EXPECT_EQ(root->GetItemAt(1)->GetName(), L"page");
  EXPECT_EQ(r.root->FindByName(L"closebtn")->GetParent(), root->GetItemAt(0));
  EXPECT_EQ(r.root->FindByName(L"in")->GetFixedHeight(), 7);
  EXPECT_EQ(r.root->FindByName(L"after")->GetFixedHeight(), 7);  // defaults stay for the rest
  EXPECT_EQ(r.settings.size, (Size{10, 10}));                   // the included window's settings do not count
}

// Makes one element the kit does not know and notes each name it is asked for. The user data marks
// the label, so the test can tell that this object ended up in the tree.
class TextExCallback : public IDialogBuilderCallback {
 public:
  std::unique_ptr<Control> CreateControl(std::wstring_view name) override {
    asked.emplace_back(name);
    // Null leaves the element to the builder, which then makes its own control. VerticalLayout and
    // Button get built this way.
    if (name != L"TextEx") return nullptr;
    auto label = std::make_unique<CLabelUI>();
    label->SetUserData(L"from the callback");
    return label;
  }
  std::vector<std::wstring> asked;
};

TEST(Builder, CallbackIsAskedFirst) {
  MapSkinSource skin;
  TextExCallback cb;
  const BuildResult r = BuildFrom(skin, R"(<VerticalLayout><TextEx name="body" width="288"/><Button/></VerticalLayout>)", &cb);
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  // The kit's own element names are offered as well, in document order with the parent before its
  // children, so a callback could replace a standard control.
  EXPECT_EQ(cb.asked, (std::vector<std::wstring>{L"VerticalLayout", L"TextEx", L"Button"}));
  Control* body = r.root->FindByName(L"body");
  EXPECT_EQ(body->GetUserData(), L"from the callback");
  // Attributes from the markup are applied to a control from the callback just as to a built-in
  // one.
  EXPECT_EQ(body->GetFixedWidth(), 288);

  // Without the callback TextEx is no element of the kit.
  const BuildResult without = BuildFrom(skin, R"(<VerticalLayout><TextEx/></VerticalLayout>)");
  // An unknown element fails the whole build, whereas an unknown attribute only costs a warning.
  EXPECT_FALSE(without.ok());
  EXPECT_EQ(Utf8FromWide(without.error), "w.xml:1: unknown element <TextEx>");
}

TEST(Builder, ScrollBarDefaultsReachRichEdits) {
  MapSkinSource skin;
  // No VScrollBar element appears in the layout. The default is stored under that name and has to
  // be picked up when the RichEdit gets its scroll bar. The RichEdit is the window's only control,
  // so it is the root itself.
  const BuildResult r = BuildFrom(skin, R"(<Window>
  <Default name="VScrollBar" width="8" showbutton1="false" showbutton2="false"
           thumbnormalimage="file='icon/thumbbar.png' source='0,0,8,8' corner='2,2,2,2'"/>
  <RichEdit name="licenseContent" vscrollbar="true" readonly="true" menu="false"/>
</Window>)");
  ASSERT_TRUE(r.ok()) << Utf8FromWide(r.error);
  EXPECT_TRUE(r.warnings.empty());
  auto* rich = dynamic_cast<RichEdit*>(r.root.get());
  ASSERT_NE(rich, nullptr);
  EXPECT_TRUE(rich->HasVerticalScrollBar());
  EXPECT_EQ(rich->VerticalScrollBar().GetWidth(), 8);
}

TEST(Builder, FailuresNameFileAndLine) {
  struct Case {
    const char* markup;
    const char* error;
  };
  // Errors found in the markup carry file and line. Those about a file as a whole, such as a
  // missing include or a layout without a control, carry only the file name, and for an include
  // that is the name of the included file.
  const Case cases[] = {
      {"<Window>\n<VerticalLayout>\n</Window>", "w.xml:3: </Window> closes <VerticalLayout>"},
      {"<Window>\n  <Bogus/>\n</Window>", "w.xml:2: unknown element <Bogus>"},
      {"<Window>\n<Label style=\"none\"/>\n</Window>", "w.xml:2: unknown style \"none\""},
      {"<Window>\n<Control/>\n<Control/>\n</Window>", "w.xml:3: a window has one root control"},
      {"<Window><Font id=\"x\"/><Control/></Window>", "w.xml:1: bad font attribute id=\"x\""},
      {"<Window><Style value=\"\"/><Control/></Window>", "w.xml:1: <Style> without a name"},
      {"<Window><Label><Control/></Label></Window>", "w.xml:1: <Control> inside a control that holds none"},
      {"<Window size=\"1,1\"/>", "w.xml: no control in the layout"},
      {"<Window><Include source=\"missing.xml\"/></Window>", "missing.xml: file not found"},
      {"<Window><Include/></Window>", "w.xml:1: <Include> without a source"},
      {"<VerticalLayout><Font/></VerticalLayout>", "w.xml:1: <Font> outside <Window>"},
  };
  for (const auto& c : cases) {
    MapSkinSource skin;
    const BuildResult r = BuildFrom(skin, c.markup);
    EXPECT_FALSE(r.ok()) << c.markup;
    // A failed build hands out no half-made tree, even when some controls were already read, as
    // with the second root control.
    EXPECT_EQ(r.root, nullptr);
    EXPECT_EQ(Utf8FromWide(r.error), c.error) << c.markup;
  }

  MapSkinSource skin;
  // The "./" checks that the path is normalised before it is compared with the files being built.
  // Otherwise the loop would not be recognised at the first step.
  skin.Add(L"self.xml", "<VerticalLayout><Include source=\"./self.xml\"/></VerticalLayout>");
  skin.Add(L"a.xml", "<VerticalLayout><Include source=\"b.xml\"/></VerticalLayout>");
  skin.Add(L"b.xml", "<VerticalLayout><Include source=\"a.xml\"/></VerticalLayout>");
  EXPECT_EQ(Utf8FromWide(DialogBuilder(skin).Build(L"self.xml").error), "self.xml: includes itself");
  // The cycle runs through b.xml, so comparing a file with its direct parent is not enough: the
  // whole chain of open files counts. The error names the file that is entered again.
  EXPECT_EQ(Utf8FromWide(DialogBuilder(skin).Build(L"a.xml").error), "a.xml: includes itself");
  EXPECT_FALSE(DialogBuilder(skin).Build(L"nothing.xml").ok());

  // Fan-out: each level includes the next twice; the total is bounded.
  for (int level = 0; level < 9; ++level) {
    // Files l0 to l8 each include the next, so l9 lies nine includes below the start and is the
    // first one refused. The error names l9, which shows that eight levels are still accepted.
    const std::string next = "l" + std::to_string(level + 1) + ".xml";
    skin.Add(L"l" + std::to_wstring(level) + L".xml",
             "<VerticalLayout><Include source=\"" + next + "\"/><Include source=\"" + next + "\"/></VerticalLayout>");
  }
  skin.Add(L"l9.xml", "<Control/>");
  EXPECT_EQ(Utf8FromWide(DialogBuilder(skin).Build(L"l0.xml").error), "l9.xml: includes nested too deep");
  // Here m8 lies only eight includes deep, which the depth limit allows, so the total has to stop
  // the build. Unbounded, it would be 4 + 16 + ... + 65536 = 87380 includes.
  for (int level = 0; level < 8; ++level) {
    const std::string next = "m" + std::to_string(level + 1) + ".xml";
    std::string four;
    for (int i = 0; i < 4; ++i) four += "<Include source=\"" + next + "\"/>";
    skin.Add(L"m" + std::to_wstring(level) + L".xml", "<VerticalLayout>" + four + "</VerticalLayout>");
  }
  skin.Add(L"m8.xml", "<Control/>");
  // Looks only for the message, since the file at which the total runs out depends on the limit.
  EXPECT_NE(DialogBuilder(skin).Build(L"m0.xml").error.find(L"too many includes"), std::wstring::npos);
}

TEST(Builder, UnknownOrBadAttributesAreWarnedAndSkipped) {
  MapSkinSource skin;
  // Four attributes are wrong: caption and frob on the window, width and colour on the label. The
  // valid height stands between the last two and must still be applied.
  const BuildResult r = BuildFrom(skin, "<Window caption=\"0,0,x\" frob=\"1\">\n<Label name=\"l\" width=\"wide\" height=\"5\" colour=\"red\"/>\n</Window>");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.root->GetFixedHeight(), 5);
  ASSERT_EQ(r.warnings.size(), 4u);
  EXPECT_EQ(Utf8FromWide(r.warnings[0]), "w.xml:1: window attribute caption=\"0,0,x\" ignored");
  EXPECT_EQ(Utf8FromWide(r.warnings[2]), "w.xml:2: LabelUI attribute width=\"wide\" ignored");
}

TEST(StringTable, TextsByIdTrimmedAtTheEnds) {
  MapSkinSource skin;
  skin.Add(L"string_bundle.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<StringTable>
  <String id="IDR_INSTALL_LICENSE_CONTENT">
    第一条 &lt;总则&gt;

    第二条
  </String>
  <String id="short" value="  kept as is "/>
</StringTable>)");
  StringTable table;
  std::wstring error;
  ASSERT_TRUE(table.Load(skin, L"string_bundle.xml", &error)) << Utf8FromWide(error);
  ASSERT_NE(table.Find(L"IDR_INSTALL_LICENSE_CONTENT"), nullptr);
  // Entities are decoded and white space is cut only at the two ends. The blank line and the
  // indentation of the second clause lie inside the text and stay.
  EXPECT_EQ(*table.Find(L"IDR_INSTALL_LICENSE_CONTENT"), L"\u7B2C\u4E00\u6761 <\u603B\u5219>\n\n    \u7B2C\u4E8C\u6761");
  // A text given by the value attribute is taken literally, spaces included.
  EXPECT_EQ(*table.Find(L"short"), L"  kept as is ");
  EXPECT_EQ(table.Find(L"missing"), nullptr);

  // The wrong element stands on the second line, and that number has to appear in the message.
  skin.Add(L"bad.xml", "<StringTable>\n<Text id=\"a\"/></StringTable>");
  EXPECT_FALSE(table.Load(skin, L"bad.xml", &error));
  EXPECT_EQ(Utf8FromWide(error), "bad.xml: 2: expected <String id=...>");
  EXPECT_EQ(table.size(), 2u);  // kept what it had
  // For the table itself a missing file is a failure; a Skin treats the same situation as having
  // no texts.
  EXPECT_FALSE(table.Load(skin, L"none.xml", &error));
}

// What a window finds in the skin it is handed: the table is read when the
// skin is made, and a skin whose table is missing or broken still has its
// layouts.
TEST(Skin, TextsAndFilesOfTheOneSkinObject) {
  struct Case {
    const char* name;
    const char* table;  // null: no string_bundle.xml
    const wchar_t* expected;  // the text of "a", null: none
  };
  const Case cases[] = {
      {"with a table", "<StringTable><String id=\"a\" value=\"x\"/></StringTable>", L"x"},
      {"without a table", nullptr, nullptr},
      {"with a broken table", "<StringTable><Text id=\"a\"/></StringTable>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto files = std::make_unique<MapSkinSource>();
    files->Add(L"main.xml", "<Window/>");
    if (c.table != nullptr) files->Add(L"string_bundle.xml", c.table);
    // The skin takes over the source and reads the table right here, so the files have to be added
    // before this line.
    const Skin skin(std::move(files));
    const std::wstring* text = skin.Strings().Find(L"a");
    if (c.expected == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(*text, c.expected);
    }
    EXPECT_EQ(skin.Files().Read(L"main.xml"), "<Window/>");
  }
  // A skin made without a source can still be asked for files and texts and answers that there are
  // none, so users need no special case for it.
  const Skin empty;
  EXPECT_EQ(empty.Files().Read(L"main.xml"), std::nullopt);
  EXPECT_EQ(empty.Strings().size(), 0u);
}

}  // namespace
}  // namespace kit
