/*
 * Compares the install report with packets assembled by hand, byte for byte, and checks how
 * replies are decoded. Small helpers write single fields as hex text, and ExpectedPacket nests
 * them into the complete request. BuildRequest is then run on the same values and both sides are
 * compared as hex, so that a difference can be read in the failure message. The run id tests cover
 * the 16 bytes that identify a report.
 */
#include "report/install_report.h"

#include <gtest/gtest.h>

#include "report/run_id.h"
#include "tests/report/hex_bytes.h"
#include "tests/report/taf_fixtures.h"

namespace {

using testing_hex::Bytes;
using testing_hex::Hex;

// Each part is padded to its full width, so the id always has 32 digits: 0xA, 0xB, 0xC become
// 0000000a, 000b, 000c.
TEST(RunIdTest, FormatsAGuidAsLowerCaseHex) {
  const struct {
    RunIdGuid guid;
    const char* expected;
  } cases[] = {
      {{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
       "00112233445566778899aabbccddeeff"},
      {{0xA, 0xB, 0xC, {1, 2, 3, 4, 5, 6, 7, 8}}, "0000000a000b000c0102030405060708"},
      {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
       "ffffffffffffffffffffffffffffffff"},
      {{}, "00000000000000000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRunId(c.guid), c.expected);
}

// The fallback when no GUID can be made: the random bytes are the id, with
// the marks of a random GUID.
TEST(RunIdTest, RandomBytesMakeAVersion4Guid) {
  // Two bytes change. The seventh gets 4 as its high digit, so 66 becomes 46. The ninth gets the
  // top bits 10, so 00 becomes 80 and FF becomes BF, while 88 has them already.
  const struct {
    std::uint8_t bytes[16];
    const char* expected;
  } cases[] = {
      {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF},
       "00112233445546778899aabbccddeeff"},
      {{}, "00000000000040008000000000000000"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "ffffffffffff4fffbfffffffffffffff"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRunId(RandomRunIdGuid(c.bytes)), c.expected);
}

// The result stops at 16 bytes, the size of a run id: the last row holds 18 and loses the final
// two.
TEST(RunIdTest, HexToBytes) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"00112233445566778899aabbccddeeff", "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"},
      {"AbCdEf09", "AB CD EF 09"},
      {"abc", "AB"},  // an odd last character is ignored
      {"", ""},
      {"0102030405060708090a0b0c0d0e0f101112", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(HexToBytes(c.text)), c.bytes) << c.text;
}

// The bytes of the "data" attribute, assembled by hand from the wire format
// (head bytes, tags, lengths) rather than through the writer, so a fault in
// the writer cannot hide in both sides.
std::string IntAtTag0(std::int64_t v) {
  char text[32];
  // A head byte holds the tag in its high half and the type in its low half. Zero has a type of
  // its own, 12, and needs no value bytes.
  if (v == 0) return "0C ";
  // The shortest form that holds the value is expected, high byte first: 56 is "00 38", 300 is "01
  // 01 2C" and 5242880 is "02 00 50 00 00".
  if (v >= -128 && v <= 127) {
    std::snprintf(text, sizeof(text), "00 %02X ", static_cast<unsigned>(v & 0xFF));
  } else if (v >= -32768 && v <= 32767) {
    std::snprintf(text, sizeof(text), "01 %02X %02X ", static_cast<unsigned>((v >> 8) & 0xFF),
                  static_cast<unsigned>(v & 0xFF));
  } else {
    // Four bytes are the widest form here, so v has to fit a signed 32-bit integer.
    std::snprintf(text, sizeof(text), "02 %02X %02X %02X %02X ", static_cast<unsigned>((v >> 24) & 0xFF),
                  static_cast<unsigned>((v >> 16) & 0xFF), static_cast<unsigned>((v >> 8) & 0xFF),
                  static_cast<unsigned>(v & 0xFF));
  }
  return text;
}

// The trailing space lets pieces be joined directly; an empty text adds nothing.
std::string HexOf(const std::string& text) { return Hex(text) + (text.empty() ? "" : " "); }

// One record: start mark 0A, the value at tag 0, the constant 1 at tag 1, the name at tag 2, end
// mark 0B. A value of 0 is left out completely. Entry("28", 2) gives "0A 00 02 10 01 26 02 32 38
// 0B ".
std::string Entry(const std::string& name, std::int64_t value) {
  const std::string v = value == 0 ? "" : IntAtTag0(value);
  // substr(3) cuts off the head byte and leaves the bare length. That gives one length byte only
  // for names of 1 to 127 characters; the client info in ExpectedPacket has the same bounds.
  return "0A " + v + "10 01 26 " + IntAtTag0(static_cast<std::int64_t>(name.size())).substr(3) + HexOf(name) + "0B ";
}

// runIdField and the entries are finished hex text with a trailing space; clientInfo and appKey
// are plain text that ExpectedPacket encodes.
struct Expected {
  std::string runIdField;  // tag 0
  std::string clientInfo;
  std::string appKey;
  std::vector<std::string> installEntries;
  std::string timeEntries;
};

// Built from the inside out, because each outer layer states the byte length of the one it wraps.
std::vector<std::uint8_t> ExpectedPacket(const Expected& e) {
  std::string data = "0A " + e.runIdField;
  data += "16 " + IntAtTag0(static_cast<std::int64_t>(e.clientInfo.size())).substr(3) + HexOf(e.clientInfo);
  // 30 is the fixed length byte, 48 characters, so appKey must have exactly that length.
  data += "26 30 " + HexOf(e.appKey);
  // A map with one key, "lanqi", whose value is a map with two keys: the install entries and the
  // time entries.
  data += "48 00 01 06 05 " + HexOf("lanqi") + "18 00 02 ";
  data += "06 10 " + HexOf("pc_qvmkt_install") + "1A 00 04 19 " +
          IntAtTag0(static_cast<std::int64_t>(e.installEntries.size()));
  // The entry count written just before must match this loop; the time list has a fixed count of
  // three.
  for (const auto& entry : e.installEntries) data += entry;
  data += "0B 06 1B " + HexOf("pc_qvmkt_update_time_report") + "1A 00 03 19 00 03 " + e.timeEntries + "0B ";
  data += "0B";
  // Counted on the decoded bytes, since the hex text is about three times as long.
  const std::size_t dataSize = Bytes(data).size();

  const std::string body = "08 00 01 06 04 " + HexOf("data") + "1D 00 " +
                           IntAtTag0(static_cast<std::int64_t>(dataSize)) + data;
  const std::size_t bodySize = Bytes(body).size();
  const std::string header = "10 02 66 07 " + HexOf("appstat") + "76 06 " + HexOf("report") + "8D 00 " +
                             IntAtTag0(static_cast<std::int64_t>(bodySize)) + body;
  // The length prefix counts its own four bytes and is written high byte first.
  const std::size_t total = Bytes(header).size() + 4;
  char prefix[16];
  std::snprintf(prefix, sizeof(prefix), "%02X %02X %02X %02X ", static_cast<unsigned>(total >> 24),
                static_cast<unsigned>((total >> 16) & 0xFF), static_cast<unsigned>((total >> 8) & 0xFF),
                static_cast<unsigned>(total & 0xFF));
  return Bytes(prefix + header);
}

const char kClientInfo[] = "SN=_&VN=0_0_0_&RL=1920_1080&OS=6.2.9200&CHID=1000_1000&MN=&SDK=&MO=&VC=&RV=";
const char kAppKey[] = "0123456789abcdef0123456789abcdef0123456789abcdef";
const char kRunId[] = "00112233445566778899aabbccddeeff";
// A byte list at tag 0: 10 is its length of 16, followed by the bytes of kRunId.
const char kRunIdField[] = "0D 00 00 10 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF ";

// Equal codes are counted together and sorted as text, so "12029" comes before "9100". Empty
// codes, "0" and "200" are dropped, and if nothing remains a single "9214" with count 1 takes
// their place. The time entries are always the size as 9210, the download time as 9211 and the
// unzip time as 9212.
TEST(InstallReportTest, RequestFollowsTheLayoutOfTheDataAttribute) {
  const struct {
    const char* what;
    std::vector<std::string> events;
    std::vector<std::string> installEntries;
  } cases[] = {
      {"no event", {}, {Entry("9214", 1)}},
      {"counted in byte order, ignored codes dropped",
       {"28", "9100", "28", "0", "200", ""},
       {Entry("28", 2), Entry("9100", 1)}},
      {"byte-wise, not numeric order", {"9100", "12029"}, {Entry("12029", 1), Entry("9100", 1)}},
      {"only ignored codes", {"0", "200"}, {Entry("9214", 1)}},
      {"many of one code", std::vector<std::string>(300, "28"), {Entry("28", 300)}},
  };
  for (const auto& c : cases) {
    InstallReport report;
    report.strRunId = kRunId;
    report.nDownloadMs = 1234;
    report.nUnzipMs = 56;
    // A copy, because BuildRequest empties the list it is given, as the last check of the loop
    // expects.
    std::vector<std::string> events = c.events;
    const std::string request = report.BuildRequest(events, kClientInfo, kAppKey, 5242880);
    const std::string timeEntries = Entry("9210", 5242880) + Entry("9211", 1234) + Entry("9212", 56);
    EXPECT_EQ(Hex(request), Hex(ExpectedPacket({kRunIdField, kClientInfo, kAppKey, c.installEntries, timeEntries})))
        << c.what;
    EXPECT_TRUE(events.empty()) << c.what;
  }
}

TEST(InstallReportTest, ZeroMeasuresAndMissingRunId) {
  InstallReport report;  // no run id yet, nothing measured
  std::vector<std::string> events = {"9100"};
  const std::string request = report.BuildRequest(events, "x", kAppKey, 0);
  const std::string timeEntries = Entry("9210", 0) + Entry("9211", 0) + Entry("9212", 0);
  // Pins the helper itself: a zero measure keeps its entry and loses only the value field.
  EXPECT_EQ(Entry("9211", 0), "0A 10 01 26 04 39 32 31 31 0B ");
  // Without a run id the byte list is still sent, with length 0 in the short form 0C.
  EXPECT_EQ(Hex(request), Hex(ExpectedPacket({"0D 00 0C ", "x", kAppKey, {Entry("9100", 1)}, timeEntries})));
}

// The size is unsigned, but the field is a signed 32-bit integer: 0x80000000 keeps its bits and
// goes out as "02 80 00 00 00", which reads as -2147483648.
TEST(InstallReportTest, SizesAboveTwoGigabytesTravelAsNegativeInts) {
  InstallReport report;
  report.strRunId = kRunId;
  std::vector<std::string> events;
  const std::string request = report.BuildRequest(events, kClientInfo, kAppKey, 0x80000000u);
  const std::string timeEntries = Entry("9210", -2147483648LL) + Entry("9211", 0) + Entry("9212", 0);
  EXPECT_EQ(Hex(request),
            Hex(ExpectedPacket({kRunIdField, kClientInfo, kAppKey, {Entry("9214", 1)}, timeEntries})));
}

TEST(InstallReportTest, DecodesRepliesWithoutThrowing) {
  const std::string ok = taf_fixtures::ReplyWithReturnCode(0);
  InstallReport report;
  std::vector<std::string> events;
  const std::string request = report.BuildRequest(events, kClientInfo, kAppKey, 1);
  // Failures come back as text in error with decoded false. retCode is 0 then too, the same as for
  // an accepted report, so decoded has to be looked at first. The request serves as a well-formed
  // packet that lacks the return code. The last reply states its length of 12 explicitly, because
  // it begins with zero bytes that would end a C string.
  const struct {
    const char* what;
    std::string reply;
    bool decoded;
    std::int32_t retCode;
    const char* error;
  } cases[] = {
      {"accepted", ok, true, 0, ""},
      {"refused", taf_fixtures::ReplyWithReturnCode(3), true, 3, ""},
      {"negative code", taf_fixtures::ReplyWithReturnCode(-1), true, -1, ""},
      {"too short", "abc", false, 0, "packet length too short"},
      {"prefix alone", std::string(4, '\0'), false, 0, "require field not exist, tag: 0"},
      {"no return code", request, false, 0, "UniAttribute not found key:"},
      {"cut in the middle", ok.substr(0, ok.size() - 3), false, 0, "buffer overflow when skip, over 30."},
      {"not JCE", std::string("\0\0\0\x0c\xff\xff\xff\xff\xff\xff\xff\xff", 12), false, 0,
       "require field not exist, tag: 0"},
  };
  for (const auto& c : cases) {
    const ReportReply reply = DecodeReportReply(c.reply);
    EXPECT_EQ(reply.decoded, c.decoded) << c.what;
    EXPECT_EQ(reply.retCode, c.retCode) << c.what;
    EXPECT_EQ(reply.error, c.error) << c.what;
  }
}

}  // namespace
