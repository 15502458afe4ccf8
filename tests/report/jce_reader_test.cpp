/*
 * Hand-written JCE bytes are decoded and the results compared as text, so that values, exception
 * classes and messages fit one table column. RunCases turns hex into bytes, Outcome sets a new
 * JceReader on them and runs the function that Read built, and Show prints what came back. Other
 * tests cover the skipping of unwanted fields, the nesting limit and the read position. Fields
 * must stand in ascending tag order, since a search stops at the first larger tag.
 */
#include "report/jce_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/report/hex_bytes.h"

namespace {

using taf::JceBytes;
using taf::JceReader;
using testing_hex::Bytes;
using testing_hex::Hex;

using ReadFn = std::function<std::string(JceReader&)>;

// Quotes and brackets keep strings and byte arrays apart from numbers. An int8_t is promoted to
// int by std::to_string, so 00 80 shows as -128 and not as a character.
std::string Show(std::int64_t v) { return std::to_string(v); }
std::string Show(std::uint32_t v) { return std::to_string(v); }
std::string Show(std::int32_t v) { return std::to_string(v); }
std::string Show(std::int16_t v) { return std::to_string(v); }
std::string Show(std::int8_t v) { return std::to_string(v); }
std::string Show(const std::string& v) { return "\"" + v + "\""; }
std::string Show(const JceBytes& v) { return "[" + Hex(v) + "]"; }
template <typename K, typename V>
std::string Show(const std::map<K, V>& m) {
  std::string out = "{";
  for (const auto& [k, v] : m) out += Show(k) + ":" + Show(v) + ",";
  return out + "}";
}

// Reads one value of type T; an absent optional field shows the initial value.
template <typename T>
ReadFn Read(std::uint8_t tag, bool required = true, T initial = T{}) {
  return [=](JceReader& r) {
    // Starts from a fresh copy of initial on each run. A missing optional field then shows 99,
    // which cannot be confused with a zero that was really read.
    T value = initial;
    r.read(value, tag, required);
    return Show(value);
  };
}

// "= value", or the exception's class and message.
std::string Outcome(const std::vector<std::uint8_t>& input, const ReadFn& read) {
  JceReader reader;
  reader.setBuffer(input.data(), static_cast<std::uint32_t>(input.size()));
  try {
    return "= " + read(reader);
  } catch (const taf::JceDecodeMismatch& e) {
    // The three specific classes come ahead of JceDecodeException, their base; were it first, it
    // would take every failure and the prefix would no longer name the class.
    return std::string("Mismatch: ") + e.what();
  } catch (const taf::JceDecodeRequireNotExist& e) {
    return std::string("RequireNotExist: ") + e.what();
  } catch (const taf::JceDecodeInvalidValue& e) {
    return std::string("InvalidValue: ") + e.what();
  } catch (const taf::JceDecodeException& e) {
    return std::string("DecodeException: ") + e.what();
  }
}

struct ReadCase {
  const char* what;
  const char* input;
  ReadFn read;
  const char* outcome;
};

void RunCases(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome(Bytes(c.input), c.read), c.outcome) << c.what << " from " << c.input;
  }
}

using I8 = std::int8_t;
using I16 = std::int16_t;
using I32 = std::int32_t;
using I64 = std::int64_t;
using U32 = std::uint32_t;
using Str = std::string;
using StrMap = std::map<std::string, std::string>;

// A head byte holds the tag in its upper four bits and the type in its lower four; payloads are
// big-endian. In 10 05 2C, 10 is tag 1 with the one-byte payload 05, and 2C is tag 2 with type 12,
// a zero without payload. An upper half of F moves the tag to the next byte, so a lone F0 is no
// field at all and the optional read keeps its 5.
TEST(JceReaderTest, Integers) {
  // A smaller stored integer widens with its sign: 00 FE read as a short is -2. A larger one is a
  // mismatch even if its value would fit, as the Int64 holding 1 shows. The unsigned read also
  // takes an Int64 and keeps the low half, so 1FFFFFFFE gives FFFFFFFE, or 4294967294.
  RunCases({
      {"zero", "0C", Read<I32>(0), "= 0"},
      {"char -1", "00 FF", Read<I32>(0), "= -1"},
      {"short -2", "01 FF FE", Read<I32>(0), "= -2"},
      {"int32", "02 80 00 00 00", Read<I32>(0), "= -2147483648"},
      {"skips a smaller tag", "10 05 2C", Read<I32>(2), "= 0"},
      {"absent, optional, unchanged", "22 00 00 00 07", Read<I32>(1, false, 99), "= 99"},
      {"absent, required", "22 00 00 00 07", Read<I32>(1),
       "RequireNotExist: require field not exist, tag: 1 headType: 1, headTag: 1"},
      {"StructEnd ends the search", "0B 00 05", Read<I32>(0), 
       "RequireNotExist: require field not exist, tag: 0 headType: 1, headTag: 1"},
      {"int from a string", "06 01 41", Read<I32>(0), "Mismatch: read 'Int32' type mismatch, tag: 0, get type: 6."},
      {"int from an Int64", "03 00 00 00 00 00 00 00 01", Read<I32>(0),
       "Mismatch: read 'Int32' type mismatch, tag: 0, get type: 3."},
      {"unskippable type before the tag", "2F 00 3C", Read<I32>(3),
       "RequireNotExist: require field not exist, tag: 3 headType: 1, headTag: 1"},
      {"payload cut short", "02 00 00", Read<I32>(0), "DecodeException: buffer overflow when peekBuf, over 3."},
      {"two-byte head cut short", "F0", Read<I32>(0, false, 5), "= 5"},
      {"char", "00 80", Read<I8>(0), "= -128"},
      {"char from zero", "1C", Read<I8>(1), "= 0"},
      {"char from a short", "01 00 01", Read<I8>(0),
       "Mismatch: read 'Char' type mismatch, tag: 0, headTag: 0, get type: 1."},
      {"char required", "", Read<I8>(3), "RequireNotExist: require field not exist, tag: 3."},
      {"short", "01 80 00", Read<I16>(0), "= -32768"},
      {"short from a char", "00 FE", Read<I16>(0), "= -2"},
      {"short from an int", "02 00 01 00 00", Read<I16>(0),
       "Mismatch: read 'Short' type mismatch, tag: 0, get type: 2, headTag: 0."},
      {"message cut to 63 characters", "FF FF", Read<I16>(255),
       "Mismatch: read 'Short' type mismatch, tag: 255, get type: 15, headTag: 25"},
      {"short required", "", Read<I16>(4), "RequireNotExist: require field not exist, tag: 4"},
      {"int64", "03 80 00 00 00 00 00 00 00", Read<I64>(0), "= -9223372036854775808"},
      {"int64 from an int", "02 FF FF FF FE", Read<I64>(0), "= -2"},
      {"int64 from a string", "06 00", Read<I64>(0),
       "Mismatch: read 'Int64' type mismatch, tag: 0, headTag: 0, get type: 6."},
      {"int64 required", "", Read<I64>(2), "RequireNotExist: require field not exist, tag: 2"},
      {"unsigned keeps the low 32 bits", "03 00 00 00 01 FF FF FF FE", Read<U32>(0), "= 4294967294"},
      {"unsigned from char -1", "00 FF", Read<U32>(0), "= 4294967295"},
      {"unsigned from a map", "08 0C", Read<U32>(0),
       "Mismatch: read 'Int64' type mismatch, tag: 0, headTag: 0, get type: 8."},
  });
}

// Type 6 has a one-byte length and type 7 a four-byte one. Length 06400000, exactly 100 MiB,
// passes the limit and fails only for want of data. Bytes are a 0D head, a char head for the
// elements and a count, itself an integer field at tag 0. A map has such a count too, then each
// key at tag 0 and its value at tag 1.
TEST(JceReaderTest, StringsBytesAndMaps) {
  // Counts meet two checks. A negative count, or one above the size of the whole buffer such as 6
  // in 5 bytes, is an InvalidValue. A count of 3 in 5 bytes passes that and fails later, because
  // just one byte is left.
  RunCases({
      {"String1", "06 02 41 42", Read<Str>(0), "= \"AB\""},
      {"String4", "07 00 00 00 02 41 42", Read<Str>(0), "= \"AB\""},
      {"empty", "16 00", Read<Str>(1), "= \"\""},
      {"content cut short", "06 05 41 42", Read<Str>(0), "DecodeException: buffer overflow when peekBuf, over 4."},
      {"length byte missing", "06", Read<Str>(0), "DecodeException: buffer overflow when peekBuf, over 1."},
      {"String4 length near 4 GiB within the limit check", "07 06 40 00 00 41", Read<Str>(0),
       "DecodeException: buffer overflow when peekBuf, over 6."},
      {"String4 above 100 MiB", "07 06 40 00 01", Read<Str>(0),
       "InvalidValue: invalid string size, tag: 0, size: 104857601, headTag: 0"},
      {"String4 length FFFFFFFF", "07 FF FF FF FF", Read<Str>(0),
       "InvalidValue: invalid string size, tag: 0, size: -1, headTag: 0"},
      {"string from an int", "02 00 00 00 01", Read<Str>(0),
       "Mismatch: read 'string' type mismatch, tag: 0, get type: 2."},
      {"string required", "", Read<Str>(6), "RequireNotExist: require field not exist, tag: 6"},
      {"bytes", "0D 00 00 03 01 02 03", Read<JceBytes>(0), "= [01 02 03]"},
      {"bytes from a list of chars", "09 00 03 00 01 00 02 00 03", Read<JceBytes>(0), "= [01 02 03]"},
      {"empty bytes", "1D 00 0C", Read<JceBytes>(1), "= []"},
      {"bytes element head not a char", "0D 11 00 03", Read<JceBytes>(0),
       "Mismatch: type mismatch, tag: 0, type: 13, 1, headTag: 0, hheadTag: 1"},
      {"bytes count above the range", "0D 00 00 06 01", Read<JceBytes>(0),
       "InvalidValue: invalid size, tag: 0, type: 13, 0, size: 6"},
      {"bytes count negative", "0D 00 00 FF", Read<JceBytes>(0),
       "InvalidValue: invalid size, tag: 0, type: 13, 0, size: -1"},
      {"bytes count above what is left", "0D 00 00 03 01", Read<JceBytes>(0),
       "DecodeException: buffer overflow when skip, over 5."},
      {"bytes count missing", "0D 00", Read<JceBytes>(0), "RequireNotExist: require field not exist, tag: 0"},
      {"list count above the range", "09 00 09 0C", Read<JceBytes>(0),
       "InvalidValue: invalid size, tag: 0, type: 9, size: 9"},
      {"list element not a char", "09 00 01 01 00 01", Read<JceBytes>(0),
       "Mismatch: read 'Char' type mismatch, tag: 0, headTag: 0, get type: 1."},
      {"bytes from a string", "06 00", Read<JceBytes>(0), "Mismatch: type mismatch, tag: 0, type: 6"},
      {"bytes required", "", Read<JceBytes>(8), "RequireNotExist: require field not exist, tag: 8"},
      {"map", "08 00 02 06 01 61 16 01 62 06 01 63 16 00", Read<StrMap>(0), "= {\"a\":\"b\",\"c\":\"\",}"},
      {"map keeps the first of a key", "08 00 02 06 01 61 16 01 31 06 01 61 16 01 32", Read<StrMap>(0),
       "= {\"a\":\"1\",}"},
      {"empty map", "48 0C", Read<StrMap>(4), "= {}"},
      {"map count 5 in 4 bytes", "08 00 05 0C", Read<StrMap>(0),
       "InvalidValue: invalid map, tag: 0, size: 5, headTag: 0"},
      {"map pair without value", "08 00 01 06 01 61", Read<StrMap>(0),
       "RequireNotExist: require field not exist, tag: 1"},
      {"map from a list", "09 0C", Read<StrMap>(0), "Mismatch: read 'map' type mismatch, tag: 0, get type: 9."},
      {"map required", "", Read<StrMap>(11), "RequireNotExist: require field not exist, tag: 11"},
  });
}

TEST(JceReaderTest, SkipsEveryTypeBeforeTheWantedTag) {
  // Each entry is one complete field, since the skip has to end exactly behind it. In the map row,
  // 00 01 is the count, 0C the key and 16 01 7A the value.
  const struct {
    const char* what;
    const char* field;  // at tag 0
  } fields[] = {
      {"char", "00 01"},
      {"short", "01 00 01"},
      {"int32", "02 00 00 00 01"},
      {"int64", "03 00 00 00 00 00 00 00 01"},
      {"float", "04 3F 80 00 00"},
      {"double", "05 3F F0 00 00 00 00 00 00"},
      {"String1", "06 02 41 42"},
      {"String4", "07 00 00 00 01 41"},
      {"map", "08 00 01 0C 16 01 7A"},
      {"list", "09 00 02 0C 0A 0B"},
      {"struct", "0A 0C 16 01 7A 0B"},
      {"nested struct", "0A 0A 0B 1A 09 0C 0B 0B"},
      {"zero", "0C"},
      {"bytes", "0D 00 00 02 AA BB"},
      {"type 14", "0E F2 AA BB"},
      {"two-byte head", "F0 03 01"},
  };
  for (const auto& f : fields) {
    // F0 14 2A is a char 42 at tag 20, hex 14. A skip that is a byte short or long would take the
    // wrong byte for the next head.
    const std::vector<std::uint8_t> input = Bytes(std::string(f.field) + " F0 14 2A");
    EXPECT_EQ(Outcome(input, Read<I32>(20)), "= 42") << f.what;
  }
}

// A failed skip raises nothing in an optional read: the search ends and the initial 9 stays.
// Several rows hold a 1C, a zero at tag 1, so a skip that went astray could show 0 instead.
TEST(JceReaderTest, MalformedSkipsEndTheSearch) {
  // In the String4 row the content would start at 8, and 8 plus FFFFFFFA is 2 in 32 bits, the
  // place of the 1C. In the list row, 13 plus FFFFFFF9 is 6, the element's own head, so the same
  // element would be skipped 2147483647 times.
  RunCases({
      {"type 15", "2F 00 3C", Read<I32>(3, false, 9), "= 9"},
      {"bytes whose element is not a char", "0D 11 00 01 AA 1C", Read<I32>(1, false, 9), "= 9"},
      {"fixed size past the end", "02 00 1C", Read<I32>(1, false, 9), "= 9"},
      {"list count missing", "09 1C", Read<I32>(1, false, 9), "= 9"},
      // Wrapping around 32 bits would land on the 1C inside the first string.
      {"String4 length wraps the position", "06 01 1C 07 FF FF FF FA", Read<I32>(1, false, 9), "= 9"},
      {"negative bytes count wraps the position", "06 01 1C 0D 00 00 FB", Read<I32>(1, false, 9), "= 9"},
      {"list of bytes fields that point back at themselves", "09 02 7F FF FF FF 0D 00 02 FF FF FF F9",
       Read<I32>(1, false, 9), "= 9"},
      {"map of a billion entries", "08 02 7F FF FF FF 0C 1C 1C", Read<I32>(1, false, 9), "= 9"},
  });
}

TEST(JceReaderTest, NestingIsBounded) {
  // Builds depth levels around inner and adds 10 07, a 7 at tag 1, as the field to find. For lists
  // close is empty, as they end by their count and have no end mark.
  const auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string hex;
    for (int i = 0; i < depth; ++i) hex += open;
    hex += inner;
    for (int i = 0; i < depth; ++i) hex += close;
    return Bytes(hex + "10 07");
  };
  // A skip goes through 100 open levels; the 101st ends the search, so the required tag 1 counts
  // as missing although it is in the bytes.
  EXPECT_EQ(Outcome(nested(100, "0A ", "", "0B "), Read<I32>(1)), "= 7");
  EXPECT_EQ(Outcome(nested(101, "0A ", "", "0B "), Read<I32>(1)),
            "RequireNotExist: require field not exist, tag: 1 headType: 1, headTag: 1");
  // Each 09 00 01 is a list of one element, which is the next list, so lists meet the same limit
  // as structs.
  EXPECT_EQ(Outcome(nested(100, "09 00 01 ", "0C ", ""), Read<I32>(1)), "= 7");
  EXPECT_EQ(Outcome(nested(101, "09 00 01 ", "0C ", ""), Read<I32>(1)),
            "RequireNotExist: require field not exist, tag: 1 headType: 1, headTag: 1");

  // A million heads, as a hostile reply might send, never reach the stack's end.
  const std::vector<std::uint8_t> structs(1000000, 0x0A);
  EXPECT_EQ(Outcome(structs, Read<I32>(1)), "RequireNotExist: require field not exist, tag: 1 headType: 1, headTag: 1");
  std::vector<std::uint8_t> lists;
  for (int i = 0; i < 1000000; ++i) lists.insert(lists.end(), {0x09, 0x00, 0x01});
  EXPECT_EQ(Outcome(lists, Read<I32>(1)), "RequireNotExist: require field not exist, tag: 1 headType: 1, headTag: 1");
  EXPECT_EQ(Outcome(structs, Read<StrMap>(0)), "Mismatch: read 'map' type mismatch, tag: 0, get type: 10.");
}

TEST(JceReaderTest, PositionAfterSearchesAndReadBuf) {
  const std::vector<std::uint8_t> input = Bytes("10 05 2C 3B");
  JceReader reader;
  reader.setBuffer(input.data(), static_cast<std::uint32_t>(input.size()));
  EXPECT_FALSE(reader.skipToTag(0));  // tag 1 is larger: stays on its head
  EXPECT_EQ(reader.position(), 0u);
  EXPECT_TRUE(reader.skipToTag(2));
  EXPECT_EQ(reader.position(), 3u);
  // The head 3B does carry tag 3, but its type decides: an end mark is no match and stays unread.
  EXPECT_FALSE(reader.skipToTag(3));  // StructEnd
  EXPECT_EQ(reader.position(), 3u);

  std::uint8_t out[4] = {};
  reader.setBuffer(input.data(), static_cast<std::uint32_t>(input.size()));
  reader.readBuf(out, 2);
  EXPECT_EQ(Hex(out, 2), "10 05");
  // Two bytes are left, so 3 is the smallest failing count. For the largest ones, 2 plus FFFFFFFE
  // is 0 in 32 bits, and a check that adds before comparing would let the copy run past the
  // four-byte array.
  for (std::uint32_t n : {3u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
    try {
      reader.readBuf(out, n);
      ADD_FAILURE() << n;
    } catch (const taf::JceDecodeException& e) {
      EXPECT_STREQ(e.what(), "buffer overflow when skip, over 4.");
    }
  }
  // The failed reads left the position at 2, so the last two bytes can still be read.
  reader.readBuf(out, 2);
  EXPECT_EQ(reader.position(), 4u);
}

// Callers that know nothing of the family (the report's reply decoding
// catches the standard exceptions) still get every failure with its text.
TEST(JceReaderTest, EveryFailureReachesAStandardCatchWithItsMessage) {
  const struct {
    const char* input;
    ReadFn read;
    const char* message;
  } cases[] = {
      {"02 00 00", Read<I32>(0), "buffer overflow when peekBuf, over 3."},
      {"06 01 41", Read<I32>(0), "read 'Int32' type mismatch, tag: 0, get type: 6."},
      {"", Read<I8>(3), "require field not exist, tag: 3."},
      {"07 FF FF FF FF", Read<Str>(0), "invalid string size, tag: 0, size: -1, headTag: 0"},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> input = Bytes(c.input);
    JceReader reader;
    reader.setBuffer(input.data(), static_cast<std::uint32_t>(input.size()));
    try {
      c.read(reader);
      ADD_FAILURE() << "no exception from " << c.input;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message) << c.input;
      // Catching by reference keeps the thrown object's real type, so the cast can show that it
      // also belongs to the JCE family.
      EXPECT_NE(dynamic_cast<const taf::JceDecodeException*>(&e), nullptr) << c.input;
    }
  }
}

}  // namespace
