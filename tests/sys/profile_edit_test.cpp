// The INI change the installer makes itself on version.ini and custom.ini
// (sys/profile_edit.h): one value set, the rest of the text as it was, so
// that the profile functions read the new value back.
#include "sys/profile_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// SetProfileValue edits the string in place, and the whole result is compared, so a stray change
// outside the one line fails its row too. Two rules run through the table. A replaced line is
// rewritten whole as k=v, so the line "  K = old " loses its blanks and takes the caller's
// spelling of the key. An added line takes the line end the text already uses, or CRLF where it
// has none, as with "[S]" alone.
TEST(ProfileEditTest, SetsOneValueAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::wstring before;
    std::wstring after;
  };
  // Every row sets [S] k=v.
  const Case cases[] = {
      {"a new file", L"", L"[S]\r\nk=v\r\n"},
      {"the value replaced", L"[S]\r\nk=old\r\nx=1\r\n", L"[S]\r\nk=v\r\nx=1\r\n"},
      {"names match without ASCII case, blanks around them", L"[s]\r\n  K = old \r\nx=1\r\n",
       L"[s]\r\nk=v\r\nx=1\r\n"},
      {"a key without a value", L"[S]\r\nk\r\n", L"[S]\r\nk=v\r\n"},
      {"added after the section's last line, before its blank ones", L"[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n",
       L"[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\nb=2\r\n"},
      {"added to a section at the end without a line end", L"[S]\r\na=1", L"[S]\r\na=1\r\nk=v\r\n"},
      {"added to a lone header", L"[S]", L"[S]\r\nk=v\r\n"},
      {"a section of its own at the end", L"[T]\r\nb=2", L"[T]\r\nb=2\r\n[S]\r\nk=v\r\n"},
      {"the key of another section untouched", L"[T]\nk=1\n", L"[T]\nk=1\n[S]\nk=v\n"},
      {"keys above every section belong to none", L"k=1\n", L"k=1\n[S]\nk=v\n"},
      {"LF line ends kept", L"[S]\na=1\n", L"[S]\na=1\nk=v\n"},
      {"only the first section of a name counts", L"[S]\na=1\n[S]\nk=old\n", L"[S]\na=1\nk=v\n[S]\nk=old\n"},
      {"only the first line of a key", L"[S]\nk=1\nk=2\n", L"[S]\nk=v\nk=2\n"},
      {"a header with blanks around it", L"  [S]  \r\n", L"  [S]  \r\nk=v\r\n"},
      {"a header runs to the last ], what follows it is dropped", L"[S]]\r\n[S]x\r\n",
       L"[S]]\r\n[S]x\r\nk=v\r\n"},
      {"no ] makes no header", L"[S\r\n", L"[S\r\n[S]\r\nk=v\r\n"},
      {"a key named like the section", L"[S]\r\nS=1\r\n", L"[S]\r\nS=1\r\nk=v\r\n"},
      {"a value that names the key", L"[S]\r\nx=k\r\n", L"[S]\r\nx=k\r\nk=v\r\n"},
      {"other text kept as it is", L"\xFEFF;c\r\n[S]\r\n  a = 1 \r\n\xFFFD=\x6F5F\r\n",
       L"\xFEFF;c\r\n[S]\r\n  a = 1 \r\n\xFFFD=\x6F5F\r\nk=v\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The edit needs a string it may change, while the row stays const for the comparison.
    std::wstring text = c.before;
    ASSERT_TRUE(sys::SetProfileValue(text, L"S", L"k", L"v"));
    EXPECT_EQ(text, c.after);
  }
}

// A call is refused when the written line could not be read back as the same section, key and
// value. For example, "1\r\n[Other]" as a value would end its own line and open a new section. The
// characters = and ] are harmless in a value, so "a=b]" is accepted.
TEST(ProfileEditTest, NamesAndValuesThatCannotStandInALine) {
  struct Case {
    const char* what;
    std::wstring section;
    std::wstring key;
    std::wstring value;
    bool set;
  };
  // The NUL row passes its length of 3 to the constructor: built from the bare literal, the string
  // would end before the NUL and become the valid value "1".
  const Case cases[] = {
      {"plain", L"VersionInfo", L"CurrentVersion", L"3.1.0.100", true},
      {"an empty value", L"QuickLink", L"bCreateDesktop", L"", true},
      {"Chinese", L"版本", L"名称", L"澜启股票", true},
      {"a value with = and ]", L"S", L"k", L"a=b]", true},
      {"a line break in the value", L"S", L"k", L"1\r\n[Other]", false},
      {"a line feed in the value", L"S", L"k", L"1\nx=2", false},
      {"NUL in the value", L"S", L"k", std::wstring(L"1\0x", 3), false},
      {"= in the key", L"S", L"k=x", L"1", false},
      {"a key that would open a section", L"S", L"[T]", L"1", false},
      {"a line break in the key", L"S", L"k\nx", L"1", false},
      {"an empty key", L"S", L"", L"1", false},
      {"blanks around the key", L"S", L" k", L"1", false},
      {"an empty section", L"", L"k", L"1", false},
      {"a line break in the section", L"S]\r\nx", L"k", L"1", false},
      {"blanks around the section", L"S ", L"k", L"1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The text starts with a real section and key, so that a refused call has something it could
    // damage.
    std::wstring text = L"[S]\r\nk=old\r\n";
    EXPECT_EQ(sys::SetProfileValue(text, c.section, c.key, c.value), c.set);
    // A refusal must leave the text untouched, not half edited. For accepted rows only the return
    // value is checked here, as the resulting text is the matter of the test above.
    if (!c.set) EXPECT_EQ(text, L"[S]\r\nk=old\r\n");
  }
}

}  // namespace
