/*
 * Whatever the writer encodes at tags 0 to 255 has to come back equal from the reader, with
 * RoundTrip doing one value at one tag. An error mirrored in both would pass here, so the exact
 * bytes need tests of their own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "report/jce_reader.h"
#include "report/jce_writer.h"

namespace {

using taf::JceBytes;
using taf::JceReader;
using taf::JceWriter;

// Writes value at tag between two other fields (a map below it, a string
// above it) and reads it back as Read, so every value is also found past a
// skipped field.
template <typename Read, typename Write>
Read RoundTrip(const Write& value, int tag) {
  JceWriter writer;
  // The neighbours are left out at the ends of the range: in a uint8_t, tag 0 minus 1 would become
  // 255 and tag 255 plus 1 would become 0, breaking the ascending order.
  if (tag > 0) writer.write(std::map<std::string, JceBytes>{{"k", {1, 2}}}, static_cast<std::uint8_t>(tag - 1));
  writer.write(value, static_cast<std::uint8_t>(tag));
  if (tag < 255) writer.write(std::string("after"), static_cast<std::uint8_t>(tag + 1));

  JceReader reader;
  reader.setBuffer(writer.data(), writer.length());
  Read back{};
  reader.read(back, static_cast<std::uint8_t>(tag), true);
  return back;
}

template <typename T>
std::vector<T> Extremes() {
  return {std::numeric_limits<T>::min(), -1, 0, 1, std::numeric_limits<T>::max()};
}

TEST(JceRoundTripTest, EveryKindAtEveryTag) {
  // The values lie on both sides of each change of width: 127 is written as a char and 128 as a
  // short, 32767 as a short and 32768 as an int.
  const std::vector<std::int32_t> ints = {std::numeric_limits<std::int32_t>::min(), -32769, -32768, -129, -128, -1,
                                          0, 1, 127, 128, 32767, 32768, std::numeric_limits<std::int32_t>::max()};
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  const std::vector<std::string> strings = {"", "a", std::string(255, 's'), std::string(256, 'l'), allBytes};
  const std::vector<JceBytes> byteValues = {{}, {0}, {0xFF, 0x00, 0x7F}, JceBytes(300, 0xAB)};
  const std::vector<std::map<std::string, std::string>> maps = {
      {}, {{"", ""}}, {{"a", "1"}, {"ab", std::string(300, 'x')}, {"b", ""}}};

  for (int tag = 0; tag <= 255; ++tag) {
    SCOPED_TRACE(tag);
    for (std::int8_t v : Extremes<std::int8_t>()) EXPECT_EQ(RoundTrip<std::int8_t>(v, tag), v);
    for (std::int16_t v : Extremes<std::int16_t>()) EXPECT_EQ(RoundTrip<std::int16_t>(v, tag), v);
    for (std::int32_t v : ints) {
      EXPECT_EQ(RoundTrip<std::int32_t>(v, tag), v);
      EXPECT_EQ(RoundTrip<std::int64_t>(v, tag), v);
      // A negative value comes back as its 32-bit pattern: -1 is stored as the single byte FF and
      // read as 4294967295.
      EXPECT_EQ(RoundTrip<std::uint32_t>(v, tag), static_cast<std::uint32_t>(v));
    }
    for (const auto& s : strings) EXPECT_EQ(RoundTrip<std::string>(s, tag), s);
    for (const auto& b : byteValues) {
      EXPECT_EQ(RoundTrip<JceBytes>(b, tag), b);
      const std::vector<std::int8_t> chars(b.begin(), b.end());  // the same bytes as a list of chars
      EXPECT_EQ(RoundTrip<JceBytes>(chars, tag), b);
    }
    for (const auto& m : maps) EXPECT_EQ((RoundTrip<std::map<std::string, std::string>>(m, tag)), m);
    const std::map<std::string, JceBytes> attributes = {{"", {0}}, {"data", {1, 2, 3}}};
    EXPECT_EQ((RoundTrip<std::map<std::string, JceBytes>>(attributes, tag)), attributes);
  }
}

}  // namespace
