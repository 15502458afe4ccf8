/*
 * Checks that a text of up to 16 bytes becomes 32 hex digits under a key and comes back unchanged
 * with the same key. The scrambling call also takes a number that varies the filler; the reverse
 * call gets only the digits and the key, so it must find the end of the text by itself. Both
 * report unusable input with an empty string.
 */
#include "sys/version_scramble.h"

#include <gtest/gtest.h>

#include <string>

#include "lanqi_settings.h"

namespace {

// Fifteen characters and the terminating zero fill the 16 bytes exactly; a longer literal would
// not compile.
constexpr char kTestKey[16] = "TestKey-0123456";

// Known answers under kTestKey, computed by a separate implementation of the
// scrambling (little-endian halves, key prepared in two passes). Texts of 15
// and 16 bytes leave no room for filler.
TEST(VersionScrambleTest, KnownAnswers) {
  EXPECT_EQ(sys::ScrambleVersionBytes("abcdefghijklmnop", kTestKey, 1), "F4296F4B5D504CE55B34098E2655DDE0");
  // The two texts share their first eight bytes and therefore the first 16 digits; the missing
  // last byte changes only the second half.
  EXPECT_EQ(sys::ScrambleVersionBytes("abcdefghijklmno", kTestKey, 1), "F4296F4B5D504CE5F42B8908EE61571B");
  // "1024", a zero byte and zero filler.
  EXPECT_EQ(sys::UnscrambleVersionHex("B71B3215D05A50F7F3E7E91AA17A44C1", kTestKey), "1024");
  // Digits are written in uppercase but read in either case.
  EXPECT_EQ(sys::UnscrambleVersionHex("b71b3215d05a50f7f3e7e91aa17a44c1", kTestKey), "1024");
}

TEST(VersionScrambleTest, RoundTripsWithTheBuildKey) {
  const std::string texts[] = {"1", "1024", "3.1.0.1024", "last", "\xc0\xbd\xc6\xf4", "123456789012345",
                               "1234567890123456"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const std::string hex = sys::ScrambleVersionBytes(text, settings::kProgramKey, 7);
    ASSERT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(sys::UnscrambleVersionHex(hex, settings::kProgramKey), text);
    EXPECT_NE(sys::UnscrambleVersionHex(hex, kTestKey), text);
  }
}

TEST(VersionScrambleTest, FillerVariesOnlyWhereThereIsRoom) {
  struct Case {
    std::string text;
    bool differs;
  };
  // 14 bytes and the closing zero leave one byte for filler, 15 leave none, and 16 drop even the
  // zero.
  const Case cases[] = {{"1024", true}, {"12345678901234", true}, {"123456789012345", false},
                        {"1234567890123456", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string first = sys::ScrambleVersionBytes(c.text, kTestKey, 1700000000);
    const std::string second = sys::ScrambleVersionBytes(c.text, kTestKey, 1700000001);
    EXPECT_EQ(first != second, c.differs);
    EXPECT_EQ(sys::UnscrambleVersionHex(first, kTestKey), c.text);
    EXPECT_EQ(sys::UnscrambleVersionHex(second, kTestKey), c.text);
  }
}

TEST(VersionScrambleTest, RejectedInput) {
  EXPECT_EQ(sys::ScrambleVersionBytes("", kTestKey, 1), "");
  EXPECT_EQ(sys::ScrambleVersionBytes("12345678901234567", kTestKey, 1), "");

  const char* const rejected[] = {
      "",
      "B71B3215D05A50F7F3E7E91AA17A44C100",  // 34 digits
      "B71B3215D05A50F7F3E7E91AA17A44C",     // odd length
      "B71B3215D05A50F7F3E7E91AA17A44CG",    // not a hex digit
      "B71B3215D05A50F7F3E7E91AA17A44 1",
  };
  for (const char* hex : rejected) EXPECT_EQ(sys::UnscrambleVersionHex(hex, kTestKey), "") << hex;
}

}  // namespace
