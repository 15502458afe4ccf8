#include <gtest/gtest.h>

#include "app/profile_text.h"
#include "sys/profile_bytes.h"

namespace {

TEST(ProfileTextTest, StringValues) {
  const app::ProfileText ini(
      L"top=above every section\r\n"
      L"[Version]\r\n"
      L"  NewName =  澜启股票专业版  \r\n"
      L"OldName=A|B\n"
      L"quoted=\"  spaced  \"\r\n"
      L"single='x'\r\n"
      L"half=\"x\r\n"
      L"lone=\"\r\n"
      L"empty=\r\n"
      L"novalue\r\n"
      L"; comment=1\r\n"
      L"dup=first\r\n"
      L"DUP=second\r\n"
      L"eq=a=b\r\n"
      L"[Version]\r\n"
      L"later=in the second section of the same name\r\n"
      L"[Other] trailing\r\n"
      L"x=1\r\n"
      L"[broken\r\n"
      L"y=2\r\n");
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
  };
  // Names match regardless of case, and the first of two equal keys wins. Outer blanks are
  // trimmed, but those inside a matching pair of quotes survive the removal of the quotes; half
  // and lone have no pair and keep their quote. A key above every header cannot be reached, even
  // through an empty section name.
  const Case cases[] = {
      {L"Version", L"NewName", L"澜启股票专业版"},
      {L"version", L"newname", L"澜启股票专业版"},
      {L"Version", L"OldName", L"A|B"},
      {L"Version", L"quoted", L"  spaced  "},
      {L"Version", L"single", L"x"},
      {L"Version", L"half", L"\"x"},
      {L"Version", L"lone", L"\""},
      {L"Version", L"empty", L""},
      {L"Version", L"novalue", L"<default>"},
      {L"Version", L"comment", L"<default>"},
      {L"Version", L"dup", L"first"},
      {L"Version", L"eq", L"a=b"},
      {L"Version", L"later", L"<default>"},  // only the first section is searched
      {L"Version", L"missing", L"<default>"},
      {L"Missing", L"NewName", L"<default>"},
      {L"", L"top", L"<default>"},
      {L"Other", L"x", L"1"},
      {L"Other", L"y", L"2"},  // "[broken" is no header
  };
  for (const auto& c : cases) EXPECT_EQ(ini.GetString(c.section, c.key, L"<default>"), c.value) << c.key;
}

TEST(ProfileTextTest, ValuesAreCut) {
  const std::wstring longValue(400, L'x');
  // The explicit length 6 carries the embedded null into the text, where a plain literal would end
  // at it. The value read back stops there.
  const app::ProfileText ini(L"[s]\nk=" + longValue + L"\n" + std::wstring(L"z=a\0b\n", 6));
  EXPECT_EQ(ini.GetString(L"s", L"k", L""), longValue.substr(0, app::kProfileTextChars));
  EXPECT_EQ(ini.GetString(L"s", L"z", L""), L"a");
}

TEST(ProfileTextTest, NumberValues) {
  struct Case {
    const wchar_t* value;
    std::uint32_t number;
  };
  // Leading digits count and the rest is ignored, so 12MB is 12 and 0x10 is 0. Text without digits
  // gives 0, not the default 7. One past the 32-bit maximum stays at 4294967295 instead of
  // wrapping to 0.
  const Case cases[] = {
      {L"300", 300},
      {L"+12", 12},
      {L"12MB", 12},
      {L"\"42\"", 42},
      {L"abc", 0},
      {L"", 7},  // empty reads as missing
      {L"-5", 0},
      {L"4294967295", 4294967295u},
      {L"4294967296", 4294967295u},
      {L"99999999999999999999999", 4294967295u},
      {L"0x10", 0},
  };
  for (const auto& c : cases) {
    const app::ProfileText ini(std::wstring(L"[Update]\r\nAppSize=") + c.value + L"\r\n");
    EXPECT_EQ(ini.GetUInt(L"Update", L"AppSize", 7), c.number) << c.value;
  }
  EXPECT_EQ(app::ProfileText(L"").GetUInt(L"Update", L"AppSize", 7), 7u);
}

TEST(ProfileTextTest, Encodings) {
  struct Case {
    std::string bytes;
    sys::ProfileEncoding encoding;
    std::size_t bodySize;
  };
  const Case cases[] = {
      {"[a]", sys::ProfileEncoding::kAnsi, 3},
      {"\xEF\xBB\xBF[a]", sys::ProfileEncoding::kUtf8, 3},
      {std::string("\xFF\xFE[\0", 4), sys::ProfileEncoding::kUtf16Le, 2},
      {std::string("\xFE\xFF\0[", 4), sys::ProfileEncoding::kUtf16Be, 2},
      {"\xEF\xBB", sys::ProfileEncoding::kAnsi, 2},
      {"", sys::ProfileEncoding::kAnsi, 0},
  };
  for (const auto& c : cases) {
    const auto detected = sys::DetectProfileEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding);
    EXPECT_EQ(detected.body.size(), c.bodySize);
  }
}

TEST(ProfileTextTest, Utf16Body) {
  const std::string le("[\0a\0]\0\x5F\x6F", 8);  // "[a]" and U+6F5F
  EXPECT_EQ(sys::DecodeUtf16(le, false), L"[a]\x6F5F");
  EXPECT_EQ(sys::EncodeUtf16(L"[a]\x6F5F", false), le);
  EXPECT_EQ(sys::EncodeUtf16(L"[\x6F5F", true), std::string("\0[\x6F\x5F", 4));
  const std::string be("\0[\x6F\x5F\0", 5);  // odd last byte dropped
  EXPECT_EQ(sys::DecodeUtf16(be, true), L"[\x6F5F");
  const std::string bytes = std::string("\xFF\xFE", 2) + std::string("[\0U\0]\0\n\0k\0=\0v\0", 14);
  const auto detected = sys::DetectProfileEncoding(bytes);
  const app::ProfileText ini(sys::DecodeUtf16(detected.body, false));
  EXPECT_EQ(ini.GetString(L"U", L"k", L""), L"v");
}

}  // namespace
