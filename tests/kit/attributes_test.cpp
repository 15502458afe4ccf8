/*
 * Runs the attribute parsers over tables of literal texts, both well-formed and broken. The
 * parsers hand back an optional value, so a refused text shows up as an empty result and not as a
 * zero colour or rectangle. ParseAttributeList differs: it returns the pairs read before the first
 * bad one.
 */
#include "kit/attributes.h"

#include <gtest/gtest.h>

#include "kit/utf8.h"

namespace kit::attr {
namespace {

// Quotes the text so that an empty or space-padded input can still be recognised in a failure
// message.
std::string Show(const wchar_t* text) { return "\"" + Utf8FromWide(text) + "\""; }

TEST(ParseColor, AcceptsTheSkinsForms) {
  struct Case {
    const wchar_t* text;
    std::optional<Argb> want;
  };
  // The count of digits decides about alpha, not its value: six digits get FF on top, while eight
  // zeros keep their alpha of 0.
  const Case cases[] = {
      {L"#FFFAFAFA", 0xFFFAFAFA},
      {L"#ffef7f21", 0xFFEF7F21},
      {L"#323740", 0xFF323740},    // no alpha: opaque
      {L"0x000000", 0xFF000000},
      {L"0x80FF0000", 0x80FF0000},
      {L"fffffffff", 0xFFFFFFFF},  // nine digits: saturates to white
      {L"123456789", 0xFFFFFFFF},
      {L"FFE5E5E5", 0xFFE5E5E5},
      {L"#00000000", 0x00000000},  // transparent stays transparent
      {L" #FF333333 ", 0xFF333333},
      {L"", std::nullopt},
      {L"#", std::nullopt},
      {L"0x", std::nullopt},
      {L"#GG0000", std::nullopt},
      {L"red", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.want) << Show(c.text);
}

TEST(ParseNumbers, RectsSizesIntsAndBools) {
  EXPECT_EQ(ParseRect(L"20,30,20,0"), (Rect{20, 30, 20, 0}));
  EXPECT_EQ(ParseRect(L" -1, 2 ,3,4 "), (Rect{-1, 2, 3, 4}));
  EXPECT_EQ(ParseRect(L"5,5"), (Rect{5, 5, 0, 0}));  // short paddings of the skins
  EXPECT_EQ(ParseRect(L"0,5,0"), (Rect{0, 5, 0, 0}));
  EXPECT_EQ(ParseRect(L"10"), (Rect{10, 0, 0, 0}));
  EXPECT_EQ(ParseSize(L"390,200"), (Size{390, 200}));
  EXPECT_EQ(ParseInt(L"+7"), 7);
  EXPECT_EQ(ParseBool(L"true"), true);
  EXPECT_EQ(ParseBool(L"false"), false);

  // Unlike a colour, a number too large for an int is refused, not saturated. Fields may be
  // missing at the end of a rectangle, but a comma must have a number after it.
  const wchar_t* bad_rects[] = {L"", L"1,", L"1,2,3,4,5", L"1,,3,4", L"a,b,c,d", L"1;2;3;4", L"99999999999,0,0,0"};
  for (const wchar_t* text : bad_rects) EXPECT_FALSE(ParseRect(text)) << Show(text);
  // A size needs exactly two numbers, although ParseRect takes a single one.
  const wchar_t* bad_sizes[] = {L"1", L"1,2,3", L"x,1"};
  for (const wchar_t* text : bad_sizes) EXPECT_FALSE(ParseSize(text)) << Show(text);
  const wchar_t* bad_bools[] = {L"", L"1", L"TRUE", L"yes"};
  for (const wchar_t* text : bad_bools) EXPECT_FALSE(ParseBool(text)) << Show(text);
}

TEST(ParsePicture, PlainNamesAndDescriptors) {
  const auto plain = ParsePicture(L"icon\\logo.png");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->file, L"icon/logo.png");
  EXPECT_FALSE(plain->has_source);
  EXPECT_FALSE(plain->has_dest);

  const auto full = ParsePicture(L"file='msgbox\\btn_ok.png' source='75,0,150,26' dest='0,3,12,15' corner='2,2,2,2'");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->file, L"msgbox/btn_ok.png");
  EXPECT_TRUE(full->has_source);
  EXPECT_EQ(full->source, (Rect{75, 0, 150, 26}));
  EXPECT_TRUE(full->has_dest);
  EXPECT_EQ(full->dest, (Rect{0, 3, 12, 15}));
  EXPECT_EQ(full->corner, (Rect{2, 2, 2, 2}));

  // An empty text is a valid way to say "no picture", so the optional holds a value and only
  // IsEmpty() tells.
  const auto empty = ParsePicture(L"");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsEmpty());

  const wchar_t* bad[] = {
      L"file='x.png' source='1,2,3'",     // short rectangle
      L"file='x.png' size='1,2,3,4'",     // unknown key
      L"file='' source='0,0,1,1'",        // no file
      L"file='x.png' source='0,0,1,1",    // unterminated
      L"file='x.png' source=0,0,1,1",     // unquoted
  };
  for (const wchar_t* text : bad) EXPECT_FALSE(ParsePicture(text)) << Show(text);
}

TEST(ParseAttributeList, PairsInOrderWithEitherQuote) {
  // A value ends at the same quote that opened it, so the other kind can stand inside. Picture
  // descriptors rely on this.
  const auto pairs = ParseAttributeList(L" width=\"16\"  normalimage=\"file='o.png' source='0,0,12,12'\" text='a \"b\"' ");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (std::pair<std::wstring, std::wstring>{L"width", L"16"}));
  EXPECT_EQ(pairs[1].second, L"file='o.png' source='0,0,12,12'");
  EXPECT_EQ(pairs[2].second, L"a \"b\"");
  // Stops at the first malformed pair.
  EXPECT_EQ(ParseAttributeList(L"a=\"1\" b=2 c=\"3\"").size(), 1u);
  // A pair without a name is malformed too, and as it comes first nothing is returned.
  EXPECT_TRUE(ParseAttributeList(L"=\"1\"").empty());
}

TEST(NormalizeSkinPath, SeparatorsAndLeadingParts) {
  // A leading "./" or separator is dropped so that different spellings of a path compare equal.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"msgbox\\MsgWnd.xml", L"msgbox/MsgWnd.xml"},
      {L"./icon/logo.png", L"icon/logo.png"},
      {L"\\bk\\defaultbk.png", L"bk/defaultbk.png"},
      {L"main.xml", L"main.xml"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(NormalizeSkinPath(in), want) << Show(in);
}

}  // namespace
}  // namespace kit::attr
