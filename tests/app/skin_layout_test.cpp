// The main window's layout files as the kit builds and lays them out: window
// settings, the controls the code looks up, their first states, and where
// each lands at both window heights.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "app/installer_texts.h"
#include "app/main_frame_ids.h"
#include "kit/hit_test.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/rich_edit.h"
#include "kit/tab_layout.h"
#include "kit/text_style.h"
#include "kit/utf8.h"
#include "tests/app/skin_fixture.h"

namespace app::test {
namespace {

using kit::Rect;
using kit::Utf8FromWide;

constexpr wchar_t kYaHei[] = L"微软雅黑";

TEST(MainSkin, WindowSettingsAndFonts) {
  const auto w = BuildMainWindow();
  // BuildMainWindow only records a build error and still returns a window, so the test stops here
  // before it uses settings or controls that may be missing.
  ASSERT_TRUE(w->built.ok());
  const kit::WindowSettings& s = w->built.settings;
  EXPECT_EQ(s.size, (kit::Size{kWindowWidth, kWindowHeightExpanded}));
  EXPECT_EQ(s.mininfo, (kit::Size{550, 485}));
  EXPECT_EQ(s.sizebox, (Rect{0, 0, 0, 0}));
  // The 30 is the height of the strip that drags the window. CaptionDragsExceptOnTheTitleButtons
  // builds on it: a point at y 20 drags, one at y 100 does not.
  EXPECT_EQ(s.caption, (Rect{0, 0, 0, 30}));
  EXPECT_TRUE(s.shadow.show);
  EXPECT_EQ(s.shadow.darkness, 75);
  EXPECT_EQ(s.shadow.sharpness, 200);
  EXPECT_EQ(s.shadow.colour, 0xFF000000u);
  EXPECT_EQ(s.shadow.size, 4);

  // A font's place in this list is the number by which controls choose it, so moving an entry
  // changes what TextLooks checks: the 3 of diskText means the 12-high font here, the 5 of
  // licenseOkBtn the 18-high one.
  const kit::FontDef fonts[] = {
      {kYaHei, 14, false, false, false}, {kYaHei, 16, true, false, false}, {kYaHei, 14, true, false, false},
      {kYaHei, 12, false, false, false}, {kYaHei, 16, false, false, false}, {kYaHei, 18, false, false, false},
  };
  // The counts must agree before the loop runs, or it would read past the end of a shorter list.
  ASSERT_EQ(s.fonts.size(), std::size(fonts));
  for (size_t i = 0; i < std::size(fonts); ++i) EXPECT_EQ(s.fonts[i], fonts[i]) << "font " << i;
  EXPECT_EQ(s.default_font, 0);
}

// Every name the window looks up, in the order BindControls and the click
// handler use them, exists once with the kind the code casts it to.
TEST(MainSkin, NamedControlsExistOnceWithTheirKind) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  struct Named {
    const wchar_t* name;
    const wchar_t* kind;
  };
  // Names are spelled letter for letter as in the layouts, carousel_contorl included; a new
  // spelling in one place alone breaks the lookup.
  const Named names[] = {
      {L"installBtn", L"ButtonUI"},      {L"unspreadBtn", L"ButtonUI"},     {L"spreadBtn", L"ButtonUI"},
      {L"browseBtn", L"ButtonUI"},       {L"btnLicense", L"ButtonUI"},      {L"carousel_contorl", L"ControlUI"},
      {L"OptLicense", L"OptionUI"},      {L"labelLicenseTip", L"LabelUI"},  {L"licenseOkBtn", L"ButtonUI"},
      {L"OptStartOn", L"OptionUI"},      {L"OptStartMenu", L"OptionUI"},    {L"OptTaskBar", L"OptionUI"},
      {L"OptDesktop", L"OptionUI"},      {L"pathEdit", L"EditUI"},          {L"diskText", L"LabelUI"},
      {L"diskTextError", L"LabelUI"},    {L"btnStartTy", L"ButtonUI"},      {L"installTip", L"LabelUI"},
      {L"progressTip", L"LabelUI"},      {L"progressBar", L"ProgressUI"},   {L"installHideBtn", L"ButtonUI"},
      {L"stepTabLayout", L"TabLayoutUI"}, {L"licenseTitle", L"LabelUI"},    {L"licenseContent", L"RichEditUI"},
      {L"sysTitle", L"LabelUI"},         {L"closebtn", L"ButtonUI"},        {L"minbtn", L"ButtonUI"},
      {L"root", L"VerticalLayoutUI"},    {L"syslayout", L"VerticalLayoutUI"}, {L"progressLayout", L"VerticalLayoutUI"},
      {L"sysbar", L"HorizontalLayoutUI"}, {L"sysLogo", L"ContainerUI"},
      {L"item1", L"VerticalLayoutUI"},   {L"item2", L"VerticalLayoutUI"},   {L"item3", L"VerticalLayoutUI"},
      {L"item4", L"VerticalLayoutUI"},
  };
  // Find hands back a single control, so it cannot show that a name is used twice. Counting over
  // the whole tree does. Unnamed controls are left out, as the empty name may repeat.
  std::map<std::wstring, int> seen;
  ForEachControl(w->built.root.get(), [&](kit::Control* c) {
    if (!c->GetName().empty()) ++seen[c->GetName()];
  });
  for (const Named& n : names) {
    // Puts the row's name into each failure message, since the checks below print only the values.
    SCOPED_TRACE(Utf8FromWide(n.name));
    kit::Control* c = w->Find(n.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetClass(), n.kind);
    EXPECT_EQ(seen[n.name], 1);
  }
  // The pages are the tab layout's children, in this order.
  auto* tabs = dynamic_cast<kit::Container*>(w->Find(L"stepTabLayout"));
  ASSERT_EQ(tabs->GetCount(), 4);
  // Page numbers start at 0 and the names at 1: page 0 is item1, page 3 is item4. The page column
  // of kPlaced relies on this order.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs->GetItemAt(i)->GetName(), L"item" + std::to_wstring(i + 1));
}

// What the window shows before the version information arrives.
TEST(MainSkin, FirstStatesAndTexts) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  // visible is the control's own flag, not whether it is on screen: installTip is expected to have
  // it although it lies on the second page and the first is in front. PlacedAt checks IsShown for
  // the page selected.
  struct First {
    const wchar_t* name;
    std::wstring text;
    bool visible;
    bool enabled;
  };
  // unspreadBtn and spreadBtn share one place in the row, so only the first of them starts
  // visible. The two error texts, labelLicenseTip and diskTextError, start hidden as well.
  const First firsts[] = {
      {L"installBtn", L"", true, false},
      {L"OptLicense", L"已阅读并同意 ", true, true},
      {L"labelLicenseTip", kTextLicenseTip, false, true},
      {L"unspreadBtn", L"", true, true},
      {L"spreadBtn", L"", false, true},
      {L"browseBtn", L"浏览", true, true},
      {L"diskText", kTextFetchingVersion, true, true},
      {L"diskTextError", L"", false, true},
      {L"installTip", L"正在下载并安装 请稍后...", true, true},
      {L"progressTip", L"0%", true, true},
      {L"installHideBtn", L"隐藏至托盘", true, true},
      {L"OptStartOn", L"开机启动", true, true},
      {L"OptDesktop", L"添加到桌面快捷方式", true, true},
      {L"OptStartMenu", L"添加到开始菜单栏", true, true},
      {L"OptTaskBar", L"添加到任务栏", true, true},
      {L"btnStartTy", L"立即体验", true, true},
      {L"licenseOkBtn", L"确认", true, true},
      {L"minbtn", L"", true, true},
      {L"closebtn", L"", true, true},
  };
  for (const First& f : firsts) {
    SCOPED_TRACE(Utf8FromWide(f.name));
    kit::Control* c = w->Find(f.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetText(), f.text);
    EXPECT_EQ(c->IsVisible(), f.visible);
    EXPECT_EQ(c->IsEnabled(), f.enabled);
  }
  const std::pair<const wchar_t*, bool> selections[] = {
      {L"OptLicense", true}, {L"OptStartOn", false}, {L"OptDesktop", true}, {L"OptStartMenu", true},
      {L"OptTaskBar", true},
  };
  for (const auto& [name, selected] : selections) {
    // The cast gives null for a missing control and for one of another kind, so one check covers
    // both.
    auto* option = dynamic_cast<kit::Option*>(w->Find(name));
    ASSERT_NE(option, nullptr) << Utf8FromWide(name);
    EXPECT_EQ(option->IsSelected(), selected) << Utf8FromWide(name);
  }
  EXPECT_EQ(w->Find(L"pathEdit")->GetUserData(), L"valid");
  EXPECT_EQ(w->Find(L"pathEdit")->GetText(), L"C:\\Program Files (x86)\\QVRA");
  auto* bar = dynamic_cast<kit::Progress*>(w->Find(L"progressBar"));
  ASSERT_NE(bar, nullptr);
  // With a range of 0 to 100 a percent can be set as the bar's value without scaling.
  EXPECT_EQ(bar->GetMinValue(), 0);
  EXPECT_EQ(bar->GetMaxValue(), 100);
  EXPECT_EQ(bar->GetValue(), 0);
  EXPECT_TRUE(bar->IsHorizontal());
  EXPECT_EQ(dynamic_cast<kit::TabLayout*>(w->Find(L"stepTabLayout"))->GetCurSel(), 0);
}

// Fonts, colours and text placement of the texts, with the shared check box
// style under the options' own values.
TEST(MainSkin, TextLooks) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  using namespace kit::text_style;
  // Mask of the placement bits that are compared; a difference in any other style bit goes
  // unnoticed. The 0 of licenseContent means that none of these four is set.
  constexpr unsigned kAlign = kCenter | kRight | kVCenter | kBottom;
  struct Look {
    const wchar_t* name;
    int font;  // -1: the default font 0
    // The alpha byte comes first: 0xFFFF0000 is opaque red, which the two error texts use.
    kit::Argb colour;
    Rect text_padding;
    unsigned align;
  };
  // The left padding keeps an option's text clear of its check box, which is 12 wide: a text that
  // starts at 15 leaves a gap of 3, one at 17 a gap of 5.
  const Look looks[] = {
      {L"OptLicense", -1, 0xFF888888, {15, 0, 6, 0}, kVCenter},
      {L"OptStartOn", -1, 0xFF333333, {17, 0, 6, 0}, kVCenter},
      {L"OptDesktop", -1, 0xFF333333, {17, 0, 6, 0}, kVCenter},
      {L"OptStartMenu", -1, 0xFF333333, {17, 0, 6, 0}, kVCenter},
      {L"OptTaskBar", -1, 0xFF333333, {17, 0, 6, 0}, kVCenter},
      {L"labelLicenseTip", -1, 0xFFFF0000, {}, kVCenter},
      {L"pathEdit", -1, 0xFF333333, {10, 0, 10, 0}, kVCenter},
      {L"browseBtn", -1, 0xFFFFFFFF, {}, kCenter | kVCenter},
      {L"diskText", 3, 0xFF999999, {}, kVCenter},
      {L"diskTextError", 3, 0xFFFF0000, {}, kVCenter},
      {L"btnStartTy", 4, 0xFFFFFFFF, {}, kCenter | kVCenter},
      {L"installTip", -1, 0xFF333333, {}, kVCenter},
      {L"progressTip", -1, 0xFF333333, {}, kVCenter},
      {L"installHideBtn", -1, 0xFFFFFFFF, {}, kCenter | kVCenter},
      {L"licenseTitle", 4, 0xFF333333, {}, kCenter | kVCenter},
      {L"licenseContent", -1, 0xFF333333, {0, 0, 3, 2}, 0},
      {L"licenseOkBtn", 5, 0xFFFFFFFF, {}, kCenter | kVCenter},
      {L"sysTitle", 2, 0xFFFFFFFF, {}, kVCenter},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(Utf8FromWide(l.name));
    kit::Control* c = w->Find(l.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetFont(), l.font);
    EXPECT_EQ(c->GetTextColor(), l.colour);
    EXPECT_EQ(c->GetTextPadding(), l.text_padding);
    EXPECT_EQ(c->GetTextStyle() & kAlign, l.align);
  }
  // The orange buttons: accent, hot and pushed colours with round corners.
  for (const wchar_t* name : {L"browseBtn", L"btnStartTy", L"installHideBtn", L"licenseOkBtn"}) {
    kit::Control* c = w->Find(name);
    EXPECT_EQ(c->GetBkColor(), 0xFFEF7F21u) << Utf8FromWide(name);
    EXPECT_EQ(c->GetBorderRound(), (kit::Size{2, 2})) << Utf8FromWide(name);
  }
  // The agreement scrolls with an 8-wide bar.
  auto* content = dynamic_cast<kit::RichEdit*>(w->Find(L"licenseContent"));
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->HasVerticalScrollBar());
  EXPECT_EQ(content->VerticalScrollBar().GetWidth(), 8);
  // The frame has no name, so it is reached from its page: the first child of item4's first child.
  kit::Control* frame = w->Locate(L"item4/0/0");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetBkColor(), 0xFFFFFFFFu);
  EXPECT_EQ(frame->GetBorderSize(), 1);
  EXPECT_EQ(frame->GetBorderColor(), 0xFF84B4E5u);
  EXPECT_EQ(w->Find(L"root")->GetBkColor(), 0xFFFAFAFAu);
}

// rect is in window coordinates and has to hold at both window heights, so a control that moves or
// grows with the height, such as stepTabLayout, cannot be a row here and is checked on its own.
struct Placed {
  int page;
  const wchar_t* control;  // name, or a path below one (see MainWindow::Locate)
  Rect rect;
};

// Worked out by hand from the layout tables. Text widths come from the test
// canvas: 7 per ASCII character, 14 per other character.
const Placed kPlaced[] = {
    // The title bar floats over every page: 10,5 inside a 550 x 40 layer.
    {0, L"syslayout", {0, 0, 550, 40}},
    {0, L"syslayout/0", {10, 5, 540, 35}},
    {0, L"sysLogo", {10, 11, 28, 29}},
    {0, L"sysTitle", {33, 10, 131, 26}},  // "澜启股票  安装": 6 x 14 + 2 x 7
    {0, L"sysbar", {502, 10, 540, 35}},
    {0, L"minbtn", {502, 10, 516, 24}},
    {0, L"closebtn", {526, 10, 540, 24}},
    {3, L"closebtn", {526, 10, 540, 24}},
    // First page: the layout is 485 high whatever the window's height.
    {0, L"item1", {0, 0, 550, 485}},
    {0, L"item1/0", {0, 0, 550, 200}},
    {0, L"installBtn", {180, 260, 370, 310}},
    {0, L"item1/2", {20, 340, 530, 355}},
    {0, L"OptLicense", {20, 340, 124, 355}},
    {0, L"btnLicense", {124, 340, 209, 355}},
    {0, L"item1/2/3", {209, 340, 445, 355}},
    {0, L"unspreadBtn", {445, 340, 530, 355}},
    {0, L"item1/3", {20, 385, 97, 400}},  // "安装目录： "
    {0, L"item1/4", {20, 410, 550, 445}},
    {0, L"pathEdit", {20, 410, 356, 445}},
    {0, L"browseBtn", {366, 410, 451, 445}},
    {0, L"item1/5", {20, 448, 420, 473}},
    {0, L"diskText", {20, 448, 153, 473}},  // "正在获取版本信息..."
    // Progress page: the bar 85 below the carousel.
    {1, L"carousel_contorl", {0, 0, 550, 200}},
    {1, L"installTip", {20, 285, 188, 300}},
    {1, L"progressLayout/1", {20, 305, 530, 335}},
    {1, L"progressBar", {20, 310, 370, 325}},
    {1, L"progressTip", {380, 310, 394, 325}},
    {1, L"installHideBtn", {440, 305, 530, 335}},
    // Success page.
    {2, L"item3/0", {0, 0, 550, 200}},
    {2, L"OptStartOn", {100, 230, 180, 245}},
    {2, L"OptDesktop", {289, 230, 439, 245}},
    {2, L"OptStartMenu", {100, 260, 235, 275}},
    {2, L"OptTaskBar", {289, 260, 397, 275}},
    {2, L"btnStartTy", {180, 300, 370, 350}},
    // Licence page: the frame overlaps the banner picture.
    {3, L"item4/0/0", {25, 50, 525, 310}},
    {3, L"licenseTitle", {25, 65, 525, 83}},
    {3, L"licenseContent", {45, 93, 524, 310}},
    {3, L"licenseOkBtn", {217, 325, 332, 360}},
};

// The parameter is the window's height; the width is fixed at 550 in Show.
class PlacedAt : public ::testing::TestWithParam<int> {};

TEST_P(PlacedAt, ControlsLandWhereTheTablesSay) {
  const int height = GetParam();
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  // One window goes through all the pages in turn, so this also shows that a page lands right
  // after others have been in front.
  for (int page = 0; page < 4; ++page) {
    w->Show(page, height);
    // The tab layout itself follows the window's height, while the controls listed in kPlaced keep
    // their places.
    EXPECT_EQ(w->Find(L"stepTabLayout")->GetPos(), (Rect{0, 0, 550, height}));
    for (const Placed& p : kPlaced) {
      // Controls inside the other pages are not on screen now and would fail IsShown, so their
      // rows wait until their page is selected.
      if (p.page != page) continue;
      SCOPED_TRACE(Utf8FromWide(p.control) + " on page " + std::to_string(page));
      kit::Control* c = w->Locate(p.control);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->IsShown());
      EXPECT_EQ(c->GetPos(), p.rect);
    }
  }
}

// Each height becomes a test of its own: the name ends in /0 for the collapsed window and /1 for
// the expanded one.
INSTANTIATE_TEST_SUITE_P(MainSkin, PlacedAt, ::testing::Values(kWindowHeightCollapsed, kWindowHeightExpanded));

// Collapsed, each page shows everything it offers except the first page's
// options area, which lies wholly in the part the expanded window adds.
TEST(MainSkin, CollapsedWindowHidesExactlyTheOptionsArea) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  w->Show(0, kWindowHeightExpanded);
  // In kPlaced the highest of these starts at 385 (item1/3) and the lowest ends at 473 (diskText).
  // The collapsed height may therefore be at most 385, and the expanded height must be at least
  // 473.
  for (const wchar_t* name : {L"item1/3", L"pathEdit", L"browseBtn", L"diskText"}) {
    const Rect r = w->Locate(name)->GetPos();
    EXPECT_GE(r.top, kWindowHeightCollapsed) << Utf8FromWide(name);
    EXPECT_LE(r.bottom, kWindowHeightExpanded) << Utf8FromWide(name);
  }
  // Controls near the bottom of each page. The lowest is licenseOkBtn, which ends at 360, so with
  // the margin of 15 below the collapsed height must be at least 375.
  const std::pair<int, const wchar_t*> collapsed[] = {
      {0, L"unspreadBtn"}, {0, L"OptLicense"}, {1, L"installHideBtn"}, {2, L"btnStartTy"}, {3, L"licenseOkBtn"},
  };
  for (const auto& [page, name] : collapsed) {
    // The window is laid out again for each row, as the loop above this one measured it expanded.
    w->Show(page, kWindowHeightCollapsed);
    EXPECT_LE(w->Find(name)->GetPos().bottom, kWindowHeightCollapsed - 15) << Utf8FromWide(name);
  }
}

// What the handlers show and hide moves nothing else.
TEST(MainSkin, ShownLaterTakesItsPlaceInTheRow) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  // All changes are made before Show, whose SetPos lays the window out; the positions checked
  // below come from that one pass.
  w->Find(L"labelLicenseTip")->SetVisible(true);
  w->Find(L"unspreadBtn")->SetVisible(false);
  w->Find(L"spreadBtn")->SetVisible(true);
  // A single ASCII character makes diskText 7 wide, so diskTextError has to start right behind it
  // at 20 + 7 = 27. Its 7 characters of 14 then end at 27 + 98 = 125.
  w->Find(L"diskText")->SetText(L"a");
  w->Find(L"diskTextError")->SetText(kTextNoSuchDrive);
  w->Find(L"diskTextError")->SetVisible(true);
  w->Show(0, kWindowHeightExpanded);
  // The tip appears in the free stretch between btnLicense, which ends at 209, and spreadBtn,
  // which starts at 445. It takes 12 x 14 = 168 from 219 on, so neither button moves.
  EXPECT_EQ(w->Find(L"labelLicenseTip")->GetPos(), (Rect{219, 340, 387, 355}));  // 12 characters
  EXPECT_EQ(w->Find(L"spreadBtn")->GetPos(), (Rect{445, 340, 530, 355}));
  EXPECT_EQ(w->Find(L"btnLicense")->GetPos(), (Rect{124, 340, 209, 355}));
  EXPECT_EQ(w->Find(L"diskTextError")->GetPos(), (Rect{27, 448, 125, 473}));  // 7 characters
}

// Clicks in the top 30 pixels drag the window, except on its buttons; the
// title bar lies above every page.
TEST(MainSkin, CaptionDragsExceptOnTheTitleButtons) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  struct Hit {
    int page;
    kit::Point pt;
    const wchar_t* control;  // found at the point; "" for an unnamed one
    int code;
  };
  // {533, 17} and {509, 17} are the middles of closebtn and minbtn. sysTitle has a name but is no
  // button, so a point on it still drags. {275, 100} is below the caption strip and counts as
  // client area, as do the two buttons further down.
  const Hit hits[] = {
      {0, {533, 17}, L"closebtn", kit::hit::kClient},  {0, {509, 17}, L"minbtn", kit::hit::kClient},
      {1, {533, 17}, L"closebtn", kit::hit::kClient},  {3, {509, 17}, L"minbtn", kit::hit::kClient},
      {0, {275, 15}, L"", kit::hit::kCaption},         {0, {60, 20}, L"sysTitle", kit::hit::kCaption},
      {3, {275, 15}, L"", kit::hit::kCaption},         {0, {275, 100}, L"", kit::hit::kClient},
      {0, {200, 280}, L"installBtn", kit::hit::kClient}, {3, {250, 340}, L"licenseOkBtn", kit::hit::kClient},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(Utf8FromWide(h.control) + " at " + std::to_string(h.pt.x) + "," + std::to_string(h.pt.y));
    // The page must be selected and laid out first, because FindAt goes by where the controls are
    // now.
    w->Show(h.page, kWindowHeightCollapsed);
    kit::Control* at = w->built.root->FindAt(h.pt);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetName(), h.control);
    // The control found is passed along because the point alone cannot decide: closebtn and
    // sysTitle both lie in the caption strip but need different answers.
    EXPECT_EQ(kit::NonClientHit({0, 0, 550, kWindowHeightCollapsed}, w->built.settings.sizebox,
                                w->built.settings.caption, h.pt, false, at),
              h.code);
  }
}

}  // namespace
}  // namespace app::test
