// The message box's size arithmetic with the real layout's values and a text
// model of fixed-width characters: 16 pixels each, 21 per line.
#include "msgbox/msgbox_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace msgbox {
namespace {

// Stands in for real text measuring: the returned callback counts how many fixed-width characters
// fit the given width and rounds the lines up. 100 characters at width 253 give 253 / 16 = 15 per
// line, then (100 + 14) / 15 = 7 lines, so 147 at line height 21. Zero characters still take one
// line. The width must be at least 16, or the division has a zero divisor.
MeasureHeight Wrapped(int chars, int lineHeight = 21) {
  return [chars, lineHeight](int width) {
    const int perLine = width / 16;
    const int lines = chars == 0 ? 1 : (chars + perLine - 1) / perLine;
    return lines * lineHeight;
  };
}

// One row is one call of the layout: inputs first, then the figures it must return.
struct Case {
  const char* what;
  int buttons;
  int icon;
  int subtitleChars;  // -1: no subtitle
  int textChars;      // -1: empty text
  int lineHeight;
  // expected
  MsgBoxIcon shownIcon;
  // Depends on the icon number, not on the icon shown: 0 gives 288, while 5 and -1 show no icon
  // and still give 253.
  int bodyWidth;
  int bodyHeight;
  // The body height plus 4, but at least 25: 24 gives 28, while 12, 19 and a hidden body give 25.
  int bodyRowHeight;
  // The body row, plus the subtitle's height and 15 if there is one. 30 subtitle characters at 288
  // take two lines, so 151 + 42 + 15 = 208.
  int mainHeight;
  bool cancelShown;
  // -1 while Cancel is shown. With OK alone it is (390 - 2 - 75) / 2 = 156, the half pixel
  // dropped.
  int okPadLeft;
  int windowHeight;
};

const Case kCases[] = {
    // 15 characters per line at 253 pixels, 18 at 288.
    {"one line, warning icon", 1, 3, -1, 10, 21, MsgBoxIcon::kWarning, 253, 21, 25, 25, true, -1, 185},
    {"one line taller than the icon", 1, 3, -1, 10, 24, MsgBoxIcon::kWarning, 253, 24, 28, 28, true, -1, 188},
    {"short line keeps the icon's height", 1, 3, -1, 3, 12, MsgBoxIcon::kWarning, 253, 12, 25, 25, true, -1, 185},
    {"long text wraps, only height grows", 1, 3, -1, 100, 21, MsgBoxIcon::kWarning, 253, 147, 151, 151, true, -1, 311},
    {"icon 0 uses the full row", 1, 0, -1, 30, 21, MsgBoxIcon::kNone, 288, 42, 46, 46, true, -1, 206},
    {"icon 0, one line, still 25 high", 1, 0, -1, 5, 19, MsgBoxIcon::kNone, 288, 19, 25, 25, true, -1, 185},
    {"icon 1", 1, 1, -1, 10, 21, MsgBoxIcon::kOk, 253, 21, 25, 25, true, -1, 185},
    {"icon 2", 1, 2, -1, 10, 21, MsgBoxIcon::kInfo, 253, 21, 25, 25, true, -1, 185},
    {"icon 4", 1, 4, -1, 10, 21, MsgBoxIcon::kError, 253, 21, 25, 25, true, -1, 185},
    {"icon 5 shows none, keeps the narrow body", 1, 5, -1, 30, 21, MsgBoxIcon::kNone, 253, 42, 46, 46, true, -1, 206},
    {"icon -1 likewise", 1, -1, -1, 30, 21, MsgBoxIcon::kNone, 253, 42, 46, 46, true, -1, 206},
    {"buttons 0: OK alone, centred", 0, 3, -1, 10, 21, MsgBoxIcon::kWarning, 253, 21, 25, 25, false, 156, 185},
    {"buttons 2: both buttons", 2, 3, -1, 10, 21, MsgBoxIcon::kWarning, 253, 21, 25, 25, true, -1, 185},
    {"empty text: body hidden, layout height", 1, 3, -1, -1, 21, MsgBoxIcon::kWarning, 253, 0, 25, 25, true, -1, 185},
    {"empty text, buttons 0", 0, 0, -1, -1, 21, MsgBoxIcon::kNone, 288, 0, 25, 25, false, 156, 185},
    {"subtitle adds its height and 15", 1, 3, 5, 10, 21, MsgBoxIcon::kWarning, 253, 21, 25, 61, true, -1, 221},
    {"two-line subtitle over a long text", 1, 3, 30, 100, 21, MsgBoxIcon::kWarning, 253, 147, 151, 208, true, -1, 368},
};

TEST(MsgBoxLayout, Table) {
  const MsgBoxMetrics metrics;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MsgBoxContent content;
    content.buttons = c.buttons;
    content.icon = c.icon;
    content.hasSubtitle = c.subtitleChars >= 0;
    content.hasText = c.textChars >= 0;
    // Stays -1 if the layout never measures the subtitle, so the width check below fails in that
    // case too.
    int subtitleWidth = -1;
    if (content.hasSubtitle) {
      // Captures locals by reference, which holds because the layout runs within the same pass of
      // the loop.
      content.subtitleHeight = [&](int width) {
        subtitleWidth = width;
        return Wrapped(c.subtitleChars, c.lineHeight)(width);
      };
    }
    // With empty text no callback is set, so the height 0 has to follow from hasText alone.
    if (content.hasText) content.bodyHeight = Wrapped(c.textChars, c.lineHeight);

    const MsgBoxLayout out = LayOutMsgBox(metrics, content);
    EXPECT_EQ(out.icon, c.shownIcon);
    EXPECT_EQ(out.iconContainerShown, c.shownIcon != MsgBoxIcon::kNone);
    EXPECT_EQ(out.bodyShown, content.hasText);
    EXPECT_EQ(out.subtitleShown, content.hasSubtitle);
    if (content.hasSubtitle) {
      EXPECT_EQ(subtitleWidth, 288);
    }
    EXPECT_EQ(out.bodyWidth, c.bodyWidth);
    EXPECT_EQ(out.bodyHeight, c.bodyHeight);
    EXPECT_EQ(out.bodyRowHeight, c.bodyRowHeight);
    EXPECT_EQ(out.mainHeight, c.mainHeight);
    EXPECT_EQ(out.cancelShown, c.cancelShown);
    EXPECT_EQ(out.okPadLeft, c.okPadLeft);
    EXPECT_EQ(out.windowWidth, 390);
    EXPECT_EQ(out.windowHeight, c.windowHeight);
    // Ties the two heights together whatever the row says, so a mistyped pair in the table shows
    // up: 185 = 160 + 25.
    EXPECT_EQ(out.windowHeight, 160 + out.mainHeight);
  }
}

// A Cancel button turns warning and info into a question, but an error stays an error and no icon
// stays empty.
TEST(MsgBoxLayout, IconMeaningForScreenReaders) {
  const struct {
    MsgBoxIcon icon;
    bool cancel;
    std::wstring meaning;
  } cases[] = {
      {MsgBoxIcon::kWarning, false, L"警告"}, {MsgBoxIcon::kWarning, true, L"询问"},
      {MsgBoxIcon::kInfo, false, L"提示"},    {MsgBoxIcon::kOk, false, L"提示"},
      {MsgBoxIcon::kInfo, true, L"询问"},     {MsgBoxIcon::kError, true, L"错误"},
      {MsgBoxIcon::kNone, true, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IconMeaning(c.icon, c.cancel), c.meaning) << static_cast<int>(c.icon) << " cancel " << c.cancel;
  }
}

// Only 0 gives 0; values outside the known range, such as -1 and 7, fall in with 1.
TEST(MsgBoxLayout, PresetResult) {
  const struct {
    int buttons;
    int preset;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {7, 1}};
  for (const auto& c : cases) EXPECT_EQ(PresetResult(c.buttons), c.preset) << "buttons " << c.buttons;
}

TEST(MsgBoxLayout, OkPaddingFollowsTheLayout) {
  // Odd remainders are truncated: (391 - 2 - 75) / 2 = 157.
  MsgBoxMetrics metrics;
  metrics.windowWidth = 391;
  MsgBoxContent content;
  // The padding is worked out only for OK alone; other values would leave it at -1.
  content.buttons = 0;
  EXPECT_EQ(LayOutMsgBox(metrics, content).okPadLeft, 157);
  // Without the border the 2 drops out: (390 - 0 - 75) / 2 is 157.5, cut to 157.
  metrics.rootBorder = 0;
  metrics.windowWidth = 390;
  EXPECT_EQ(LayOutMsgBox(metrics, content).okPadLeft, 157);
}

}  // namespace
}  // namespace msgbox
