/*
 * Checks the step from raw ZIP header fields to Windows metadata: attribute bits, calendar fields,
 * FILETIME ticks and the optional times of the extra field. The timestamp table builds its input
 * with Block and Le32 and takes its expected values from UnixTimeToFileTime, whose own test pins
 * absolute numbers. The last test reads such blocks from a real archive through ZipArchive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zip/zip_archive.h"
#include "zip/zip_metadata.h"
#include "tests/zip/zip_test_files.h"

namespace {

using zip::kAttrArchive;
using zip::kAttrDirectory;
using zip::kAttrHidden;
using zip::kAttrReadOnly;
using zip::kAttrSystem;

// Hosts 0, 7, 11 and 14 use the low DOS bits, while 3 and 19 take a Unix mode from the upper 16
// bits. With a mode the archive bit is expected throughout, and read-only where no write bit is
// set: 0444 gives it, 0644 does not, and a mode of 0 counts as unwritable.
TEST(ZipMetadataTest, AttributesByHost) {
  struct Case {
    const char* name;
    std::uint8_t host;
    std::uint32_t external;
    std::uint32_t expected;
  };
  const std::uint32_t dirBit = 0x10;
  const Case cases[] = {
      {"dos read-only", 0, 0x01, kAttrReadOnly},
      {"dos hidden", 0, 0x02, kAttrHidden},
      {"dos system", 0, 0x04, kAttrSystem},
      {"dos directory", 0, 0x10, kAttrDirectory},
      {"dos archive", 0, 0x20, kAttrArchive},
      {"dos volume label and high bits dropped", 0, 0xffffffc8, 0},
      {"hpfs", 7, 0x21, kAttrReadOnly | kAttrArchive},
      {"ntfs", 11, 0x06, kAttrHidden | kAttrSystem},
      {"vfat", 14, 0x30, kAttrDirectory | kAttrArchive},
      {"unix 0444", 3, 0100444u << 16, kAttrReadOnly | kAttrArchive},
      {"unix 0644", 3, 0100644u << 16, kAttrArchive},
      {"unix 0755 directory", 3, (040755u << 16) | dirBit, kAttrDirectory | kAttrArchive},
      {"unix 0555 directory", 3, 040555u << 16, kAttrDirectory | kAttrReadOnly | kAttrArchive},
      {"unix ignores the dos byte", 3, (0100644u << 16) | 0x17, kAttrArchive},
      {"macos host reads a unix mode", 19, 0100600u << 16, kAttrArchive},
      {"no mode at all", 3, 0, kAttrReadOnly | kAttrArchive},
  };
  for (const auto& c : cases) {
    // The host is the high byte of the version word, so host 3 passes 0x0314.
    EXPECT_EQ(zip::WindowsAttributes(static_cast<std::uint16_t>((c.host << 8) | 20), c.external), c.expected)
        << c.name;
  }
}

// Date bits are 7 year, 4 month, 5 day; time bits are 5 hour, 6 minute, 5 for seconds halved. So
// 0x5264 splits into 41, 3, 4, which is 2021-03-04, and 0x28c4 into 5, 6, 4, which is 05:06:08.
// Odd seconds cannot be stored, hence 58 in the last row.
TEST(ZipMetadataTest, DosDateAndTime) {
  struct Case {
    std::uint16_t date;
    std::uint16_t time;
    zip::DosDateTime expected;
  };
  const Case cases[] = {
      {0x5264, 0x28c4, {2021, 3, 4, 5, 6, 8}},
      {0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
      {0xff9f, 0xbf7d, {2107, 12, 31, 23, 59, 58}},
  };
  for (const auto& c : cases) {
    const zip::DosDateTime t = zip::DecodeDosDateTime(c.date, c.time);
    EXPECT_EQ(t.year, c.expected.year);
    EXPECT_EQ(t.month, c.expected.month);
    EXPECT_EQ(t.day, c.expected.day);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
  }
}

// One second is 10,000,000 ticks of 100 ns, and the constant is 1970 counted from 1601. The
// negative inputs require signed arithmetic, down to the lowest 32-bit time.
TEST(ZipMetadataTest, UnixTimeToFileTime) {
  EXPECT_EQ(zip::UnixTimeToFileTime(0), 116444736000000000ULL);
  EXPECT_EQ(zip::UnixTimeToFileTime(1), 116444736010000000ULL);
  EXPECT_EQ(zip::UnixTimeToFileTime(-1), 116444735990000000ULL);
  EXPECT_EQ(zip::UnixTimeToFileTime(1600000000), 132444736000000000ULL);
  EXPECT_EQ(zip::UnixTimeToFileTime(INT32_MIN), 116444736000000000ULL - 21474836480000000ULL);
}

// Builds one extra field block: tag and size, both little-endian, then the data. A sizeOverride of
// 0 or more declares a size that differs from the data, for the damaged cases.
std::string Block(std::uint16_t tag, const std::string& data, int sizeOverride = -1) {
  const std::uint16_t size = sizeOverride < 0 ? static_cast<std::uint16_t>(data.size()) : static_cast<std::uint16_t>(sizeOverride);
  return std::string{static_cast<char>(tag & 0xff), static_cast<char>(tag >> 8), static_cast<char>(size & 0xff),
                     static_cast<char>(size >> 8)} +
         data;
}

std::string Le32(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

TEST(ZipMetadataTest, ExtendedTimestampBlock) {
  const std::uint16_t ut = 0x5455;
  const std::string w = Le32(1500000000), a = Le32(1400000000), c = Le32(1300000000);
  const std::uint64_t W = zip::UnixTimeToFileTime(1500000000), A = zip::UnixTimeToFileTime(1400000000),
                      C = zip::UnixTimeToFileTime(1300000000);
  struct Case {
    const char* name;
    std::string extra;
    std::uint64_t write, access, creation;  // 0: not present
  };
  // Flag bits 1, 2 and 4 announce write, access and creation time, stored in that order. In the
  // cut block the declared size is 9 but only 7 bytes exist: the flags, a whole write time and 2
  // bytes of the access time, so just the write time counts. A size past the end also hides the
  // blocks behind it.
  const Case cases[] = {
      {"no extra field", "", 0, 0, 0},
      {"no flags", Block(ut, "\x00"), 0, 0, 0},
      {"write", Block(ut, "\x01" + w), W, 0, 0},
      {"access", Block(ut, "\x02" + a), 0, A, 0},
      {"write and access", Block(ut, "\x03" + w + a), W, A, 0},
      {"creation", Block(ut, "\x04" + c), 0, 0, C},
      {"write and creation", Block(ut, "\x05" + w + c), W, 0, C},
      {"access and creation", Block(ut, "\x06" + a + c), 0, A, C},
      {"all three", Block(ut, "\x07" + w + a + c), W, A, C},
      {"after another block", Block(0xcafe, "abc") + Block(ut, "\x01" + w), W, 0, 0},
      {"central form: flags of the local block, write time only", Block(ut, "\x03" + w) + Block(0x7875, "\x01\x04"),
       W, 0, 0},
      {"block cut by the end of the field", Block(ut, "\x03" + w + a.substr(0, 2), 9), W, 0, 0},
      {"other tag only", Block(0x7875, "\x01" + w), 0, 0, 0},
      {"shorter than five bytes", Block(ut, ""), 0, 0, 0},
      {"size of a block points past the end", Block(0xcafe, "", 60000) + Block(ut, "\x01" + w), 0, 0, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const zip::ExtendedTimes times = zip::ReadExtendedTimes(t.extra);
    // Absent times become 0 here to match the table, where 0 means not present.
    EXPECT_EQ(times.lastWrite.value_or(0), t.write);
    EXPECT_EQ(times.lastAccess.value_or(0), t.access);
    EXPECT_EQ(times.creation.value_or(0), t.creation);
  }
}

// Info-ZIP's central block carries flags 3 but only the write time.
TEST(ZipMetadataTest, InfoZipCentralBlockGivesTheWriteTimeOnly) {
  const std::string bytes = zip_test::ReadBytes(zip_test::Archive("infozip.zip"));
  zip::MemoryZipSource source(bytes.data(), bytes.size());
  zip::ZipArchive archive(source);
  ASSERT_EQ(archive.Open(), zip::OpenStatus::kOk);
  zip::CentralRecord record;
  int seen = 0;
  while (archive.Next(record) == zip::NextStatus::kOk) {
    SCOPED_TRACE(record.name);
    const zip::ExtendedTimes times = zip::ReadExtendedTimes(record.extra);
    EXPECT_EQ(times.lastWrite.value_or(0), zip::UnixTimeToFileTime(1600000001));
    EXPECT_FALSE(times.lastAccess.has_value());
    EXPECT_FALSE(times.creation.has_value());
    ++seen;
  }
  // The loop also ends on a damaged record, so the count proves that the walk reached all eight.
  EXPECT_EQ(seen, 8);
}

}  // namespace
