#include "kit/attributes.h"

#include <gtest/gtest.h>

namespace kit::attr {
namespace {

TEST(ParseColor, AcceptsTheSkinsForms) {
  struct Case {
    const wchar_t* text;
    std::optional<Argb> want;
  };
  const Case cases[] = {
      {L"#FFFAFAFA", 0xFFFAFAFA},
      {L"#ffef7f21", 0xFFEF7F21},
      {L"#FF171717", 0xFF171717},
      {L"#323740", 0xFF323740},    // no alpha: opaque
      {L"0x000000", 0xFF000000},
      {L"0x80FF0000", 0x80FF0000},
      {L"fffffffff", 0xFFFFFFFF},  // nine digits: saturates to white
      {L"FFE5E5E5", 0xFFE5E5E5},
      {L" #FF333333 ", 0xFF333333},
      {L"", std::nullopt},
      {L"#", std::nullopt},
      {L"#GG0000", std::nullopt},
      {L"red", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.want) << testing::PrintToString(std::wstring(c.text));
}

}  // namespace
}  // namespace kit::attr
