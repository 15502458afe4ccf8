/*
 * Tests the path a stored entry name takes before it may become a file path: DecodeName turns the
 * bytes into UTF-16, MakeSafeName strips dangerous parts, and StaysInsideBase accepts or refuses
 * what is left. Tables pin each step alone. The generated test then chains the last two and judges
 * accepted names with ResolvesInside, a separate model of path resolution.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zip/zip_names.h"

namespace {

using zip::DecodeName;
using zip::MakeSafeName;
using zip::StaysInsideBase;

// Makes failure messages readable: UTF-16 units outside printable ASCII appear as escapes, so a
// character beyond the BMP shows as two.
std::string Printable(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[12];
      std::snprintf(hex, sizeof(hex), "\\u%04x", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

TEST(ZipNamesTest, DecodesUtf8) {
  struct Case {
    const char* name;
    std::string stored;
    std::u16string expected;
  };
  // A sequence cut short yields one U+FFFD, and the character that interrupts it survives, as in
  // the "/x" row. 0xc0 can never start a character, so the overlong slash gives two replacements
  // and no separator. The NUL row passes its length, 20, because a plain literal would end at the
  // NUL before the test began.
  const Case cases[] = {
      {"ascii", "dir/file.txt", u"dir/file.txt"},
      {"chinese", "\xe6\x95\xb0\xe6\x8d\xae/\xe6\x96\x87\xe4\xbb\xb6.txt", u"\u6570\u636e/\u6587\u4ef6.txt"},
      {"two-byte", "caf\xc3\xa9", u"caf\u00e9"},
      {"outside the BMP", "\xf0\x9f\x98\x80.txt", u"\U0001F600.txt"},
      {"stops at NUL", std::string("safe.txt\0/../../evil", 20), u"safe.txt"},
      {"invalid lead byte", "a\xff" "b", u"a\ufffd" "b"},
      {"code page 936 bytes", "\xc0\xbd", u"\ufffd\ufffd"},
      {"cut short by the end", "a\xe6\x95", u"a\ufffd"},
      {"cut short by the next character", "\xe6\x95/x", u"\ufffd/x"},
      {"overlong slash", "\xc0\xaf", u"\ufffd\ufffd"},
      {"overlong three bytes", "\xe0\x80\xaf", u"\ufffd"},
      {"surrogate", "\xed\xa0\x80", u"\ufffd"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeName(c.stored), c.expected) << c.name;
}

// MakeSafeName alone does not make a name acceptable: "a/.." and ".." come back unchanged, and
// StaysInsideBase has to tell them apart, accepting the first and refusing the second.
TEST(ZipNamesTest, SafeNames) {
  struct Case {
    std::u16string name;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"dir/file.txt", u"dir/file.txt"},
      {u"C:\\evil.txt", u"evil.txt"},               // drive, colon, backslash
      {u"a\\..\\..\\file.txt", u"file.txt"},        // two parent references in the middle
      {u"../file.txt", u"file.txt"},                // leading parent reference
      {u"..\\file.txt", u"file.txt"},
      {u"c:file.txt", u"file.txt"},
      {u"/etc/passwd", u"etc/passwd"},
      {u"\\\\server\\share\\x", u"server\\share\\x"},
      {u"a\\../b", u"b"},                           // each mixed form
      {u"a/../b", u"b"},
      {u"a/..\\b", u"b"},
      {u"x/y/../../z", u"z"},
      {u"C:C:..\\..\\/x", u"x"},                    // rules repeated until none applies
      {u"..\\..\\..\\x", u"x"},
      {u"a/..", u"a/.."},                           // no rule for a trailing reference
      {u"..", u".."},
      {u"...\\x", u"...\\x"},
      {u"a:b", u"b"},
      {u"C:", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeSafeName(c.name), c.expected) << Printable(c.name);
}

// What counts is the depth along the way: "a/../b" goes to 1 and back to 0, while "a/../../b"
// reaches -1. Other components made only of dots and spaces are refused at any depth, except a
// single ".".
TEST(ZipNamesTest, StaysInsideBase) {
  struct Case {
    std::u16string name;
    bool inside;
  };
  const Case cases[] = {
      {u"a/b/c.txt", true},    {u"a/../b", true},     {u"a/..", true},   {u"./a", true},
      {u"a//b", true},         {u"", true},           {u"a..b/c.", true}, {u"..", false},
      {u"a/../../b", false},   {u"a\\..\\..", false}, {u"...", false},  {u"x/.../y", false},
      {u"x/. ./y", false},     {u"x/.. /y", false},   {u"x/ /y", false}, {u"\u6587/../\u6587", true},
  };
  for (const auto& c : cases) EXPECT_EQ(StaysInsideBase(c.name), c.inside) << Printable(c.name);
}

// Resolves name the way Windows would at worst: separators are '\' and '/',
// trailing dots and spaces of a component vanish, "." stays and ".." climbs.
// Returns false when the path leaves its base or keeps a drive.
bool ResolvesInside(const std::u16string& name) {
  if (name.size() >= 2 && name[1] == u':') return false;
  if (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) return false;
  int depth = 0;
  std::u16string component;
  // The extra pass at i == size closes the last component, which has no separator after it.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != u'\\' && name[i] != u'/') {
      component.push_back(name[i]);
      continue;
    }
    const bool dotsOnly = !component.empty() && component.find_first_not_of(u". ") == std::u16string::npos;
    // This test must come before dotsOnly, which is true for ".." as well.
    if (component == u"..") {
      // Checked at every climb, since a later component could bring the depth back to 0: "../a"
      // would end there despite having left the base.
      if (--depth < 0) return false;
    } else if (dotsOnly && component != u".") {
      return false;  // would be trimmed into something else
    } else if (!component.empty() && component != u".") {
      ++depth;
    }
    component.clear();
  }
  return true;
}

// Thousands of generated hostile names: whatever MakeSafeName leaves and
// StaysInsideBase accepts never leaves the base directory.
TEST(ZipNamesTest, GeneratedHostileNamesNeverLeaveTheBase) {
  const std::vector<std::u16string> pieces = {
      u"..", u".", u"...", u". .", u".. ", u" ..", u"a", u"b c", u"C:", u"z:", u":", u"\\", u"/", u"\\\\",
      u"//", u"?", u"\\\\?\\", u"\\??\\", u"%2e%2e", u"\u2025", u"\uff0e\uff0e", u"\u6587", u"x.", u"NUL"};
  // The fixed seed repeats the same names on every run, and taking remainders avoids the standard
  // distributions, whose output differs between libraries.
  std::mt19937 random(20240131);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::u16string name;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int j = 0; j < count; ++j) name += pieces[random() % pieces.size()];
    const std::u16string safe = MakeSafeName(name);
    if (!StaysInsideBase(safe)) continue;
    // Without this count the test would also pass if StaysInsideBase refused everything.
    ++accepted;
    EXPECT_TRUE(ResolvesInside(safe)) << Printable(name) << " -> " << Printable(safe);
  }
  EXPECT_GT(accepted, 1000);  // the generator must reach the interesting paths
}

}  // namespace
