/*
 * Feeds short literals to the markup parser and the UTF-8 conversions and compares the outcome
 * with values written out by hand. Good input must give a tree whose elements carry their name,
 * attributes in source order, text and line. Bad input must give a false ok, a message and the
 * line of the error. The tests share no state, and the conversions are also checked without the
 * parser, in both directions.
 */
#include "kit/markup.h"

#include <gtest/gtest.h>

#include "kit/utf8.h"

namespace kit {
namespace {

TEST(Markup, TreeAttributesInOrderTextAndLines) {
  const MarkupResult r = ParseMarkup(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- the window -->\n"
      "<Window size=\"390,200\" caption='0,0,0,35'>\n"
      "  <Font id=\"0\" name=\"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91\" size=\"14\"/>\n"
      "  <String id=\"x\">  line one\n  line two  </String>\n"
      "</Window>\n");
  ASSERT_TRUE(r.ok) << Utf8FromWide(r.error);
  EXPECT_EQ(r.root.name, L"Window");
  EXPECT_EQ(r.root.line, 3);
  ASSERT_EQ(r.root.attributes.size(), 2u);
  EXPECT_EQ(r.root.attributes[0].first, L"size");
  EXPECT_EQ(r.root.attributes[1].first, L"caption");
  EXPECT_EQ(*r.root.Attribute(L"caption"), L"0,0,0,35");
  EXPECT_EQ(r.root.Attribute(L"missing"), nullptr);
  // Checked with ASSERT because the children are indexed below.
  ASSERT_EQ(r.root.children.size(), 2u);
  EXPECT_EQ(*r.root.children[0].Attribute(L"name"), L"\u5FAE\u8F6F\u96C5\u9ED1");  // UTF-8 decoded
  EXPECT_EQ(r.root.children[0].line, 4);
  EXPECT_EQ(r.root.children[1].text, L"  line one\n  line two  ");
  EXPECT_TRUE(r.root.text.empty());  // blanks between elements are not text
}

TEST(Markup, EntitiesAndCharacterReferences) {
  const MarkupResult r = ParseMarkup(
      "<a v=\"&lt;&gt;&amp;&quot;&apos;\" w=\"&#65;&#x4E2D;&#x1F600;\">x &amp; y&#10;z</a>");
  ASSERT_TRUE(r.ok) << Utf8FromWide(r.error);
  EXPECT_EQ(*r.root.Attribute(L"v"), L"<>&\"'");
  std::wstring want = L"A\u4E2D";
  // Built with the helper because this character needs two units where wchar_t has 16 bits and one
  // where it has 32.
  AppendCodePoint(want, 0x1F600);
  EXPECT_EQ(*r.root.Attribute(L"w"), want);
  EXPECT_EQ(r.root.text, L"x & y\nz");
}

TEST(Markup, ErrorsCarryTheirLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"", 1},
      {"just text", 1},
      {"<a>\n<b>\n</a>", 3},                   // mismatched close
      {"<a>\n\n", 3},                          // unclosed at the end
      {"<a x=\"1\" x=\"2\"/>", 1},              // duplicate attribute
      {"<a\nx=1/>", 2},                        // unquoted value
      {"<a x=\"1\"y=\"2\"/>", 1},               // no blank between attributes
      {"<a>\n&bogus;</a>", 2},                 // unknown entity
      {"<a>&#0;</a>", 1},                      // NUL by reference
      {"<a>&#xD800;</a>", 1},                  // surrogate by reference
      {"<a>&#x110000;</a>", 1},                // beyond Unicode
      {"<a>&amp</a>", 1},                      // entity without ';'
      {"<a x=\"<\"/>", 1},                     // '<' in a value
      {"<a/>\n<b/>", 2},                       // two roots
      {"<a>\n<!-- open", 2},                   // unterminated comment
      {"<a>\n<![CDATA[x]]></a>", 2},           // not supported
      {"<a>\xC3\x28</a>", 1},                  // bad UTF-8
      {"<a>\xC0\xAF</a>", 1},                  // overlong form
      {"<a>\xED\xA0\x80</a>", 1},              // encoded surrogate
      {"<a \xFF=\"1\"/>", 1},                  // bad UTF-8 in a name
      {"<a>\n\n</a\n>x", 4},                   // content after the root
      {"</a>", 1},
  };
  for (const auto& c : cases) {
    const MarkupResult r = ParseMarkup(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error_line, c.line) << c.text << " -> " << Utf8FromWide(r.error);
    EXPECT_FALSE(r.error.empty()) << c.text;
  }
}

TEST(Markup, NestingIsBounded) {
  std::string deep;
  for (int i = 0; i < kMaxMarkupDepth + 1; ++i) deep += "<a>";
  EXPECT_FALSE(ParseMarkup(deep).ok);

  // The limit itself is still allowed: exactly kMaxMarkupDepth open elements, all closed again,
  // must parse.
  std::string fine;
  for (int i = 0; i < kMaxMarkupDepth; ++i) fine += "<a>";
  for (int i = 0; i < kMaxMarkupDepth; ++i) fine += "</a>";
  EXPECT_TRUE(ParseMarkup(fine).ok);
}

TEST(Utf8, RoundTripsEveryPlane) {
  std::wstring text = L"a\u00E9\u4E2D";
  AppendCodePoint(text, 0x1F600);
  const std::string bytes = Utf8FromWide(text);
  // The four characters take one, two, three and four bytes, so each encoded length is covered.
  EXPECT_EQ(bytes, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(WideFromUtf8(bytes), text);
  // In order: a continuation byte on its own, a three-byte form cut short, a five-byte form, and a
  // value just beyond U+10FFFF.
  const char* bad[] = {"\x80", "\xE4\xB8", "\xF8\x88\x80\x80\x80", "\xF4\x90\x80\x80"};
  for (const char* b : bad) EXPECT_FALSE(WideFromUtf8(b)) << b;
}

}  // namespace
}  // namespace kit
