// Formatted text: runs, wrapping, alignment, link rectangles and targets, and
// the Text control's link handling.
#include "kit/formatted_text.h"

#include <gtest/gtest.h>

#include "kit/text.h"
#include "kit/text_style.h"
#include "kit/utf8.h"
#include "tests/kit/fake_host.h"

namespace kit::test {
namespace {

using namespace text_style;

std::vector<std::wstring> RunTexts(const FormattedText& t) {
  std::vector<std::wstring> out;
  for (const auto& r : t.runs) out.push_back(r.text);
  return out;
}

TEST(FormattedText, TagsMakeRunsWithTheirStyle) {
  FakeCanvas m;
  // Covers a plain, a bold and a coloured run, then text that only looks like tags: "<<" gives one
  // "<", and the unknown <q> stays as written. The last run is thus " <x <q>", 7 characters or 49
  // units, and the whole line is 7 + 16 + 7 + 49 = 79 wide.
  const auto t = LayoutFormattedText(m, {0, 0, 500, 100}, L"a<b>bc</b><c #FF0000>d</c> <<x <q>", 0, 0);
  EXPECT_EQ(RunTexts(t), (std::vector<std::wstring>{L"a", L"bc", L"d", L" <x <q>"}));
  EXPECT_FALSE(t.runs[0].bold);
  EXPECT_TRUE(t.runs[1].bold);
  EXPECT_EQ(t.runs[1].rect, (Rect{7, 0, 23, 16}));  // bold ASCII: 8 each
  EXPECT_EQ(t.runs[2].colour, 0xFFFF0000u);
  // Colour 0 means that no tag set one: the run after </c> is back to it.
  EXPECT_EQ(t.runs[3].colour, 0u);
  EXPECT_EQ(t.size, (Size{7 + 16 + 7 + 7 * 7, 16}));
}

TEST(FormattedText, LinksGiveRectanglesAndTargets) {
  FakeCanvas m;
  const auto t = LayoutFormattedText(m, {10, 20, 510, 120}, L"see <a https://x.example/>terms</a> and <a>more</a>", 0, 0);
  ASSERT_EQ(t.links.size(), 2u);
  EXPECT_EQ(t.links[0].target, L"https://x.example/");
  // "see " takes 4 * 7 = 28 units and "terms" 35, both counted from the rectangle's left edge at
  // 10. " and " adds another 35, so the second link starts at 108.
  EXPECT_EQ(t.links[0].rect, (Rect{10 + 28, 20, 10 + 28 + 35, 36}));
  EXPECT_EQ(t.links[1].target, L"");
  EXPECT_EQ(t.links[1].rect.left, 10 + 28 + 35 + 35);
  EXPECT_EQ(LinkAt(t, {40, 25}, 8), 0);
  EXPECT_EQ(LinkAt(t, {40, 40}, 8), -1);
  EXPECT_EQ(LinkAt(t, {10 + 98 + 1, 25}, 8), 1);
  EXPECT_EQ(LinkAt(t, {10 + 98 + 1, 25}, 1), -1);  // beyond the capacity asked for
}

TEST(FormattedText, WrappingBreaksWordsAndCjk) {
  FakeCanvas m;
  struct Case {
    const char* what;
    const wchar_t* text;
    int width;
    std::vector<std::wstring> lines;
  };
  // The widths leave a little room past the last character that fits: "aaa bbb" is 49 of 50, three
  // CJK characters are 42 of 45, and four letters are 28 of 30. One more character would overflow
  // in each of these.
  const Case cases[] = {
      {"words wrap at blanks, the wrapped blank goes", L"aaa bbb ccc", 50, {L"aaa bbb", L"ccc"}},
      {"CJK breaks between characters", L"\u4E00\u4E8C\u4E09\u56DB\u4E94", 45, {L"\u4E00\u4E8C\u4E09", L"\u56DB\u4E94"}},
      {"a word longer than the line is cut", L"abcdefghij", 30, {L"abcd", L"efgh", L"ij"}},
      {"new lines from <n> and line breaks", L"a<n>b\nc", 500, {L"a", L"b", L"c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto t = LayoutFormattedText(m, {0, 0, c.width, 1000}, c.text, 0, kWordBreak);
    std::vector<std::wstring> lines;
    // No run has a top of -1, so the first run opens the first line. After that a change of top
    // means a new line, and runs with the same top are joined, whatever split them.
    int top = -1;
    for (const auto& r : t.runs) {
      if (r.rect.top != top) {
        lines.emplace_back();
        top = r.rect.top;
      }
      lines.back() += r.text;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(t.size.cy, static_cast<int>(c.lines.size()) * kLine);
    // Holds for the first case only because the wrapped blank isn't measured: with it the line
    // would be 56 wide, not 49.
    EXPECT_LE(t.size.cx, c.width);
  }
}

TEST(FormattedText, WrappedLinkHasAPiecePerLine) {
  FakeCanvas m;
  // "ab cd" ends at 35 and " ef" would reach 56, past the width of 40, so the link breaks at its
  // blank. The blank belongs to neither piece, and each piece repeats the target so that a click
  // on either line finds it.
  const auto t = LayoutFormattedText(m, {0, 0, 40, 100}, L"ab <a t>cd ef</a>", 0, kWordBreak);
  ASSERT_EQ(t.links.size(), 2u);
  EXPECT_EQ(t.links[0].rect, (Rect{21, 0, 35, 16}));
  EXPECT_EQ(t.links[1].rect, (Rect{0, 16, 14, 32}));
  EXPECT_EQ(t.links[0].target, L"t");
  EXPECT_EQ(t.links[1].target, L"t");
}

TEST(FormattedText, AlignmentAndSingleLine) {
  FakeCanvas m;
  const auto centred = LayoutFormattedText(m, {0, 0, 100, 40}, L"ab", 0, kCenter | kVCenter | kSingleLine);
  // Half of the free space goes before the text: (100 - 14) / 2 = 43 across and (40 - 16) / 2 = 12
  // down.
  EXPECT_EQ(centred.runs.at(0).rect, (Rect{43, 12, 57, 28}));
  const auto right = LayoutFormattedText(m, {0, 0, 100, 40}, L"ab", 0, kRight | kBottom);
  EXPECT_EQ(right.runs.at(0).rect, (Rect{86, 24, 100, 40}));
  // kSingleLine wins over kWordBreak, and <n> vanishes without leaving a blank: four characters
  // make 28 units, although the rectangle is only 10 wide.
  const auto single = LayoutFormattedText(m, {0, 0, 10, 40}, L"a b<n>c", 0, kSingleLine | kWordBreak);
  EXPECT_EQ(single.size, (Size{28, 16}));  // "a bc": no line breaks at all
  const auto empty = LayoutFormattedText(m, {0, 0, 100, 40}, L"", 0, 0);
  EXPECT_TRUE(empty.runs.empty());
  // Empty text has no runs but still takes the height of one line.
  EXPECT_EQ(empty.size, (Size{0, kLine}));
}

TEST(FormattedText, UnclosedAndStrayTagsAreText) {
  FakeCanvas m;
  const wchar_t* inputs[] = {L"<b", L"</b></c></a>x", L"<c nocolour>x</c>", L"<<<", L"<a", L"<>"};
  for (const wchar_t* in : inputs) {
    const auto t = LayoutFormattedText(m, {0, 0, 100, 40}, in, 0, kWordBreak);
    // Only a bound on the number of runs: the loop is mainly there to show that broken markup ends
    // the parse without a crash or a flood of runs.
    EXPECT_LE(t.runs.size(), 3u) << Utf8FromWide(in);
  }
  // The two halves differ: a <c> whose colour can't be read stays as text, while the </c> without
  // a partner is dropped.
  EXPECT_EQ(RunTexts(LayoutFormattedText(m, {0, 0, 100, 40}, L"<c nocolour>x</c>", 0, 0)),
            (std::vector<std::wstring>{L"<c nocolour>x"}));
}

TEST(TextControl, LinkClicksHoverAndCursor) {
  FakeHost host;
  Text text;
  text.SetName(L"body");
  text.SetHost(&host, nullptr);
  text.SetShowHtml(true);
  text.SetText(L"read <a agreement>this</a> now");
  text.SetPos({0, 0, 200, 40});
  ASSERT_EQ(text.Links().size(), 1u);
  const Rect link = text.Links()[0].rect;  // text padding 2 on the left
  // "read " is 5 * 7 = 35 units and "this" 28, so the link spans x from 37 to 65. The points at x
  // = 40 below are on it and those at x = 5 are off it.
  EXPECT_EQ(link, (Rect{2 + 35, 0, 2 + 63, 16}));
  EXPECT_TRUE(text.WantsSetCursor());

  text.DoEvent(MouseAt(EventType::kSetCursor, 40, 5));
  EXPECT_EQ(host.cursor, CursorKind::kHand);
  text.DoEvent(MouseAt(EventType::kSetCursor, 5, 5));
  EXPECT_EQ(host.cursor, CursorKind::kArrow);

  text.DoEvent(MouseAt(EventType::kMouseMove, 40, 5));
  EXPECT_EQ(text.GetHoverLink(), 0);
  text.DoEvent(MouseAt(EventType::kMouseLeave, 300, 5));
  EXPECT_EQ(text.GetHoverLink(), -1);

  text.DoEvent(MouseAt(EventType::kButtonDown, 40, 5));
  text.DoEvent(MouseAt(EventType::kButtonUp, 5, 5));  // released off the link
  EXPECT_TRUE(host.notifications.empty());
  text.DoEvent(MouseAt(EventType::kButtonDown, 40, 5));
  // Another point than the button down, but the same link, which is enough for a click.
  text.DoEvent(MouseAt(EventType::kButtonUp, 41, 6));
  ASSERT_EQ(host.notifications.size(), 1u);
  EXPECT_EQ(host.notifications[0].type, L"link");
  // wparam carries the index of the link in Links().
  EXPECT_EQ(host.notifications[0].wparam, 0u);

  // Painted: the hovered link underlined in the hover colour.
  text.DoEvent(MouseAt(EventType::kMouseMove, 40, 5));
  text.DoPaint(host.canvas, text.GetPos());
  // Without this flag the test would also pass if no run with the link's text were painted.
  bool found = false;
  for (const auto& run : host.canvas.Of("run")) {
    if (run.text != L"this") continue;
    found = true;
    EXPECT_TRUE(run.underline);
    EXPECT_EQ(run.colour, host.DefaultLinkHoverColor());
  }
  EXPECT_TRUE(found);

  text.SetEnabled(false);
  EXPECT_FALSE(text.WantsSetCursor());
}

}  // namespace
}  // namespace kit::test
