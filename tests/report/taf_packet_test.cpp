/*
 * Checks the packet codec byte for byte: what encode writes for given names and attributes, and
 * what decode accepts, keeps or refuses. Name fills the two header names that encode insists on,
 * EncodeError turns an encode into a text to compare, and Empty and Note are small structs to put
 * as attributes. Replies and expected packets are written as hex, so a change in the wire layout
 * shows as a differing string.
 */
#include "report/taf_packet.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/report/hex_bytes.h"
#include "tests/report/taf_fixtures.h"

namespace {

using taf::TafPacket;
using testing_hex::Bytes;
using testing_hex::Hex;
using testing_hex::Text;

// With no fields, its encoding is just the struct's begin and end marks, 0A 0B.
struct Empty {
  void writeFields(taf::JceWriter&) const {}
};

struct Note {
  std::string text;
  void writeFields(taf::JceWriter& w) const { w.write(text, 0); }
};

void Name(TafPacket& packet, const std::string& servant, const std::string& func) {
  packet.header.ServantName = servant;
  packet.header.FuncName = func;
}

std::string EncodeError(const std::string& servant, const std::string& func) {
  TafPacket packet;
  Name(packet, servant, func);
  // A refused encode must leave the caller's string as it was, neither emptied nor half written.
  std::string out = "unchanged";
  try {
    packet.encode(out);
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(out, "unchanged");
    return e.what();
  }
  return "encoded";
}

TEST(TafPacketTest, EncodeNeedsBothNames) {
  EXPECT_EQ(EncodeError("", ""), "ServantName must not be empty");
  EXPECT_EQ(EncodeError("", "f"), "ServantName must not be empty");
  EXPECT_EQ(EncodeError("s", ""), "FuncName must not be empty");
  EXPECT_EQ(EncodeError("s", "f"), "encoded");
}

TEST(TafPacketTest, EncodedLayout) {
  const struct {
    const char* what;
    std::function<void(taf::UniAttribute&)> fill;
    // After the 4 length bytes, each field starts with a head byte: tag in the high half, type in
    // the low. 10 02 is tag 1 with value 2, 66 01 73 is tag 6 with the 1-byte string "s", and 8D
    // 00 00 02 opens tag 8 as a list of 2 bytes, here 08 0C, a map of size zero. The first case is
    // 4+2+3+3+4+2 = 18 bytes, hence 0x12 in the prefix.
    const char* expected;
  } cases[] = {
      {"no attributes: Body is still an empty map", [](taf::UniAttribute&) {},
       "00 00 00 12 10 02 66 01 73 76 01 66 8D 00 00 02 08 0C"},
      {"one struct attribute", [](taf::UniAttribute& a) { a.put("a", Empty{}); },
       "00 00 00 1C 10 02 66 01 73 76 01 66 8D 00 00 0C 08 00 01 06 01 61 1D 00 00 02 0A 0B"},
      {"put twice keeps the second value",
       [](taf::UniAttribute& a) {
         // Both puts use the same key, and the expected bytes equal the single-put case, so
         // nothing of "first" may remain.
         a.put("a", Note{"first"});
         a.put("a", Empty{});
       },
       "00 00 00 1C 10 02 66 01 73 76 01 66 8D 00 00 0C 08 00 01 06 01 61 1D 00 00 02 0A 0B"},
  };
  for (const auto& c : cases) {
    TafPacket packet;
    Name(packet, "s", "f");
    c.fill(packet.attributes);
    std::string out;
    packet.encode(out);
    EXPECT_EQ(Hex(out), c.expected) << c.what;
  }
}

TEST(TafPacketTest, LengthPrefixCountsItself) {
  bool saw300 = false;
  // Text lengths 200 to 319 pass 255, the most a single length byte can hold.
  for (std::size_t size = 200; size < 320; ++size) {
    TafPacket packet;
    Name(packet, "appstat", "report");
    packet.attributes.put("data", Note{std::string(size, 'n')});
    std::string out;
    packet.encode(out);
    // Big-endian. The cast to uint8_t comes first because char may be signed, and a byte such as
    // 0xF6 must not widen to 0xFFFFFFF6.
    const std::uint32_t prefix = (std::uint32_t{static_cast<std::uint8_t>(out[0])} << 24) |
                                 (std::uint32_t{static_cast<std::uint8_t>(out[1])} << 16) |
                                 (std::uint32_t{static_cast<std::uint8_t>(out[2])} << 8) |
                                 std::uint32_t{static_cast<std::uint8_t>(out[3])};
    EXPECT_EQ(prefix, out.size());
    if (out.size() == 300) {
      saw300 = true;
      EXPECT_EQ(Hex(out.substr(0, 4)), "00 00 01 2C");
    }
  }
  // Without this, the exact check of the prefix bytes could be skipped unnoticed if no size gave
  // 300.
  EXPECT_TRUE(saw300);
}

TEST(TafPacketTest, DecodesARepliesHeaderAndAttributes) {
  const std::string bytes = taf_fixtures::ReplyWithReturnCode(-3);
  TafPacket packet;
  packet.decode(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_EQ(packet.header.Version, 2);
  EXPECT_EQ(packet.header.ServantName, "appstat");
  EXPECT_EQ(packet.header.FuncName, "report");
  std::int32_t ret = 99;
  packet.attributes.get("", ret);
  EXPECT_EQ(ret, -3);

  // The prefix is not checked against the real size.
  std::string lying = bytes;
  // 0x7F claims 127 bytes, more than the reply has; decode must go by the size argument.
  lying[3] = 0x7F;
  TafPacket again;
  again.decode(lying.data(), static_cast<std::uint32_t>(lying.size()));
  EXPECT_EQ(again.attributes.attributes(), packet.attributes.attributes());
  EXPECT_EQ(again.header.FuncName, "report");
}

TEST(TafPacketTest, DecodeResetsScalarsAndKeepsAbsentBodyAndMaps) {
  TafPacket packet;
  Name(packet, "old", "old");
  packet.header.Spare3 = 5;
  packet.header.Spare11 = {{"k", "v"}};
  packet.header.Body = Bytes("08 00 01 06 01 78 1D 00 00 02 00 07");  // {"x": int 7}
  // Only Version 1 and Spare10 present.
  const std::vector<std::uint8_t> reply = Bytes("00 00 00 09 10 01 A6 01 7A");
  // The reply holds 10 01 (tag 1, value 1) and A6 01 7A (tag 10, "z"). Absent scalars and strings
  // fall back to 0 and "", while the absent Body and Spare11 keep what was set above.
  packet.decode(reply.data(), static_cast<std::uint32_t>(reply.size()));
  EXPECT_EQ(packet.header.Version, 1);
  EXPECT_EQ(packet.header.Spare3, 0);
  EXPECT_EQ(packet.header.ServantName, "");
  EXPECT_EQ(packet.header.Spare10, "z");
  EXPECT_EQ(packet.header.Spare11.size(), 1u);
  std::int32_t x = 0;
  // The attributes come from header.Body, which is still the one seeded above.
  packet.attributes.get("x", x);
  EXPECT_EQ(x, 7);
}

TEST(TafPacketTest, MalformedReplies) {
  // Gives the int under the empty key, or the error, as one text. The two decode types are caught
  // ahead of std::runtime_error because the first matching handler wins.
  const auto decodeError = [](const std::string& hex) -> std::string {
    const std::vector<std::uint8_t> bytes = Bytes(hex);
    TafPacket packet;
    try {
      packet.decode(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      std::int32_t ret = 0;
      packet.attributes.get("", ret);
      return "ret " + std::to_string(ret);
    } catch (const taf::JceDecodeRequireNotExist& e) {
      // These replies carry no tag 1, so Version must already read 0 when the attributes fail.
      EXPECT_EQ(packet.header.Version, 0) << hex;
      return std::string("RequireNotExist: ") + e.what();
    } catch (const taf::JceDecodeMismatch& e) {
      return std::string("Mismatch: ") + e.what();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  };
  EXPECT_EQ(decodeError("00 00 00"), "packet length too short");
  EXPECT_EQ(decodeError(""), "packet length too short");
  EXPECT_EQ(decodeError("00 00 00 04"), "RequireNotExist: require field not exist, tag: 0");
  EXPECT_EQ(decodeError("00 00 00 08 8D 00 00 00"), "RequireNotExist: require field not exist, tag: 0");
  EXPECT_EQ(decodeError("00 00 00 08 8D 00 00 02 08 0C"), "UniAttribute not found key:");
  // The prefix of 0 is passed over. The map's one entry has the empty key and a value of length
  // zero (0C), so there is no int at tag 0.
  EXPECT_EQ(decodeError("00 00 00 00 8D 00 00 08 08 00 01 06 00 1D 00 0C"),
            "RequireNotExist: require field not exist, tag: 0 headType: 1, headTag: 1");
  // The value's only byte, 06, is the head of a string at tag 0, not of an int.
  EXPECT_EQ(decodeError("00 00 00 00 8D 00 00 0A 08 00 01 06 00 1D 00 00 01 06"),
            "Mismatch: read 'Int32' type mismatch, tag: 0, get type: 6.");
  EXPECT_EQ(decodeError("00 00 00 00 16 01"), "Mismatch: read 'Short' type mismatch, tag: 1, get type: 6, headTag: 1.");
  EXPECT_EQ(decodeError("00 00 00 00 8D 00 00 0B 08 00 01 06 00 1D 00 00 02 00 05"), "ret 5");
}

TEST(TafPacketTest, GetNamesTheMissingKey) {
  taf::UniAttribute attributes;
  attributes.put("data", Empty{});
  std::int32_t value = 0;
  try {
    attributes.get("retcode", value);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "UniAttribute not found key:retcode");
  }
  // A struct where an int is expected.
  EXPECT_THROW(attributes.get("data", value), taf::JceDecodeMismatch);
}

}  // namespace
