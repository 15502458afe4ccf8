/*
 * Pins the exact bytes JceWriter produces, by writing one value into a new writer and comparing
 * the buffer as hex. Beyond the encodings, the tests fix the string size limit, which must be
 * checked before anything is written, and the growth and reuse of the buffer.
 */
#include "report/jce_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "report/jce_exceptions.h"
#include "tests/report/hex_bytes.h"

namespace {

using taf::JceBytes;
using taf::JceWriter;
using testing_hex::Hex;

// A type can be written as a struct if it has a const writeFields taking the writer. With no
// fields, just the start and end marks 0A 0B remain.
struct Empty {
  void writeFields(JceWriter&) const {}
};

// writeOptional leaves out a zero or an empty string. Pair{0, "z"} without wrapping is therefore
// only 16 01 7A, and a default Pair in a list is 0A 0B.
struct Pair {
  std::int32_t first = 0;
  std::string second;
  void writeFields(JceWriter& w) const {
    w.writeOptional(first, 0);
    w.writeOptional(second, 1);
  }
};

struct WriteCase {
  const char* what;
  std::function<void(JceWriter&)> write;
  const char* expected;
};

TEST(JceWriterTest, Encodings) {
  // An integer takes the smallest type that holds its signed value, whatever its C++ type. 200
  // would fit an unsigned byte but is above 127, so it becomes the short 00 C8; zero has no
  // payload and is the head alone, as 3C for tag 3.
  const WriteCase cases[] = {
      {"int 0 tag 3", [](JceWriter& w) { w.write(std::int32_t{0}, 3); }, "3C"},
      {"int 2 tag 1", [](JceWriter& w) { w.write(std::int32_t{2}, 1); }, "10 02"},
      {"int -1 tag 0", [](JceWriter& w) { w.write(std::int32_t{-1}, 0); }, "00 FF"},
      {"int 127", [](JceWriter& w) { w.write(std::int32_t{127}, 0); }, "00 7F"},
      {"int -128", [](JceWriter& w) { w.write(std::int32_t{-128}, 0); }, "00 80"},
      {"int 128 is a short", [](JceWriter& w) { w.write(std::int32_t{128}, 0); }, "01 00 80"},
      {"int 200 tag 0", [](JceWriter& w) { w.write(std::int32_t{200}, 0); }, "01 00 C8"},
      {"int 40000 tag 2", [](JceWriter& w) { w.write(std::int32_t{40000}, 2); }, "22 00 00 9C 40"},
      {"int -32768", [](JceWriter& w) { w.write(std::int32_t{-32768}, 0); }, "01 80 00"},
      {"int -32769", [](JceWriter& w) { w.write(std::int32_t{-32769}, 0); }, "02 FF FF 7F FF"},
      {"int max", [](JceWriter& w) { w.write(std::int32_t{2147483647}, 0); }, "02 7F FF FF FF"},
      {"char 5 tag 15", [](JceWriter& w) { w.write(std::int8_t{5}, 15); }, "F0 0F 05"},
      {"char 0 tag 20", [](JceWriter& w) { w.write(std::int8_t{0}, 20); }, "FC 14"},
      {"char -1 tag 14", [](JceWriter& w) { w.write(std::int8_t{-1}, 14); }, "E0 FF"},
      {"char tag 255", [](JceWriter& w) { w.write(std::int8_t{1}, 255); }, "F0 FF 01"},
      {"short 1000 tag 16", [](JceWriter& w) { w.write(std::int16_t{1000}, 16); }, "F1 10 03 E8"},
      {"short 0", [](JceWriter& w) { w.write(std::int16_t{0}, 1); }, "1C"},
      {"short -129", [](JceWriter& w) { w.write(std::int16_t{-129}, 0); }, "01 FF 7F"},
      {"empty string tag 6", [](JceWriter& w) { w.write(std::string(), 6); }, "66 00"},
      {"string keeps every byte", [](JceWriter& w) { w.write(std::string("a\0b", 3), 0); }, "06 03 61 00 62"},
      {"empty bytes tag 0", [](JceWriter& w) { w.write(JceBytes{}, 0); }, "0D 00 0C"},
      {"three bytes tag 1", [](JceWriter& w) { w.write(JceBytes{1, 2, 3}, 1); }, "1D 00 00 03 01 02 03"},
      {"empty map tag 4", [](JceWriter& w) { w.write(std::map<std::string, std::string>{}, 4); }, "48 0C"},
      {"map in byte order, prefix first",
       [](JceWriter& w) {
         // Keys are compared as unsigned bytes, so 0x80 comes after b and not before a, and a
         // comes before ab.
         w.write(std::map<std::string, std::int32_t>{{"b", 1}, {"ab", 2}, {"a", 0}, {"\x80", 3}}, 0);
       },
       "08 00 04 06 01 61 1C 06 02 61 62 10 02 06 01 62 10 01 06 01 80 10 03"},
      {"empty list tag 1", [](JceWriter& w) { w.write(std::vector<std::int32_t>{}, 1); }, "19 0C"},
      {"list of ints", [](JceWriter& w) { w.write(std::vector<std::int32_t>{0, 300}, 2); }, "29 00 02 0C 01 01 2C"},
      {"struct with nothing written", [](JceWriter& w) { w.write(Empty{}, 0); }, "0A 0B"},
      {"struct at tag 17", [](JceWriter& w) { w.write(Pair{7, "q"}, 17); }, "FA 11 00 07 16 01 71 0B"},
      {"list of structs", [](JceWriter& w) { w.write(std::vector<Pair>{{0, ""}, {1, ""}}, 1); },
       "19 00 02 0A 0B 0A 00 01 0B"},
      {"fields without wrapping", [](JceWriter& w) { w.writeFields(Pair{0, "z"}); }, "16 01 7A"},
  };
  for (const auto& c : cases) {
    JceWriter writer;
    c.write(writer);
    EXPECT_EQ(Hex(writer.data(), writer.length()), c.expected) << c.what;
  }
}

TEST(JceWriterTest, StringLengthPicksHeadType) {
  const struct {
    std::size_t size;
    const char* prefix;
  } cases[] = {
      {255, "06 FF"},
      {256, "07 00 00 01 00"},
      {70000, "07 00 01 11 70"},
  };
  for (const auto& c : cases) {
    JceWriter writer;
    writer.write(std::string(c.size, 'x'), 0);
    const std::string prefix = c.prefix;
    // Each byte is two digits and a space, except that the last has no space: 06 FF has 5
    // characters, and (5 + 1) / 3 is 2 bytes.
    const std::size_t headSize = (prefix.size() + 1) / 3;
    ASSERT_EQ(writer.length(), headSize + c.size) << c.size;
    EXPECT_EQ(Hex(writer.data(), headSize), prefix);
    EXPECT_EQ(writer.data()[writer.length() - 1], 'x');
  }
}

TEST(JceWriterTest, OversizedStringRaisesBeforeWritingItsHead) {
  JceWriter writer;
  writer.write(std::int8_t{1}, 0);
  // One byte more than 100 MiB, or 104857600 bytes, the largest size allowed.
  const std::string huge(104857601, 'h');
  try {
    writer.write(huge, 7);
    FAIL() << "no exception";
  } catch (const taf::JceDecodeInvalidValue& e) {
    EXPECT_STREQ(e.what(), "invalid string size, tag: 7, size: 104857601");
  }
  // Only the first field is there. A head for tag 7 written before the check would leave a field
  // without content in the buffer.
  EXPECT_EQ(Hex(writer.data(), writer.length()), "00 01");
}

TEST(JceWriterTest, GrowsToTwiceTheNeedAndResetReusesTheArray) {
  JceWriter writer;
  EXPECT_EQ(writer.capacity(), 0u);
  writer.write(std::int32_t{0}, 0);  // one byte
  EXPECT_EQ(writer.capacity(), 2u);
  // The head makes the length 2, which the capacity of 2 still holds. The four payload bytes then
  // need 6, and twice that is 12.
  writer.write(std::int32_t{40000}, 1);  // head fits; payload needs 6 of 2
  EXPECT_EQ(writer.capacity(), 12u);
  EXPECT_EQ(writer.length(), 6u);

  const std::uint8_t* array = writer.data();
  writer.reset();
  EXPECT_EQ(writer.length(), 0u);
  writer.write(std::int32_t{40000}, 1);
  // The five bytes fit the 12 kept by reset, so no new array is allocated and the pointer stays
  // the same.
  EXPECT_EQ(writer.data(), array);
  EXPECT_EQ(writer.capacity(), 12u);
  EXPECT_EQ(Hex(writer.data(), writer.length()), "12 00 00 9C 40");
}

}  // namespace
