// The streaming reader's decisions, archive by archive, whatever order and
// chunk sizes the bytes arrive in: which archives it unpacks as they come
// (and then exactly as the whole-archive reader does), and why it leaves the
// others to that reader.
#include "zip/zip_stream_reader.h"

#include <gtest/gtest.h>

#include "tests/zip/zip_stream_check.h"
#include "tests/zip/zip_test_files.h"

namespace {

using zip_test::Archive;
using zip_test::ReadBytes;

struct Arrival {
  const char* what;
  std::uint32_t seed;
  bool shuffled;
  std::size_t maxChunk;
};
const Arrival kArrivals[] = {
    {"in order, a byte at a time", 1, false, 1},
    {"in order, in chunks", 2, false, 4096},
    {"in any order, small chunks", 3, true, 700},
    {"in any order, in chunks", 4, true, 4096},
    {"in any order, large chunks", 5, true, 40000},
};

TEST(ZipStreamReaderTest, WhatIsUnpackedAsItArrivesAndWhatIsLeftToTheWholeArchive) {
  struct Case {
    const char* archive;
    bool unpacked;
    const char* reason;  // in the reason when it stops
  };
  const Case cases[] = {
      // Entries of every kind: stored, DEFLATE, empty, folders, Unix and DOS
      // attributes, extended times, names the extraction refuses.
      {"mixed.zip", true, ""},
      {"infozip.zip", true, ""},
      {"dos_attributes.zip", true, ""},
      {"ut_flags.zip", true, ""},
      {"traversal.zip", true, ""},
      {"empty.zip", true, ""},
      {"stream_plain.zip", true, ""},
      {"stream_comment.zip", true, ""},
      {"stream_trailing_bytes.zip", true, ""},
      {"stream_descriptor_sizes.zip", true, ""},
      // What the walk cannot decide alone.
      {"stream_descriptor_no_sizes.zip", false, "a data descriptor, and no sizes in the local header: two.bin"},
      {"infozip_stream.zip", false, "a data descriptor, and no sizes in the local header"},
      {"python_stream.zip", false, "a data descriptor, and no sizes in the local header"},
      {"unsupported.zip", false, "compression method 12: bzip2.txt"},
      {"zip64.zip", false, "ZIP64"},
      {"stream_prefixed.zip", false, "no entry where one should begin, at byte 0"},
      {"split.zip", false, "no entry where one should begin, at byte 0"},
      {"not_a_zip.zip", false, "no entry where one should begin, at byte 0"},
      {"bad_local_signature.zip", false, "no entry where one should begin"},
      // Entries that do not decode.
      {"crc_mismatch.zip", false, "could not be unpacked as it arrived: middle.txt"},
      {"corrupt_deflate.zip", false, "could not be unpacked as it arrived: middle.txt"},
      {"local_crc_mismatch.zip", false, "could not be unpacked as it arrived: middle.txt"},
      {"uncompressed_too_small.zip", false, "could not be unpacked as it arrived: middle.txt"},
      {"secret.zip", false, "could not be unpacked as it arrived: readme.txt"},
      // A central directory that is not the entries walked.
      {"stream_order.zip", false, "entry 1 of the central directory is not the one walked: three.txt"},
      {"stream_renamed.zip", false, "entry 1 of the central directory is not the one walked: TWO.bin"},
      {"stream_missing_record.zip", false, "the central directory lists 2 entries, the archive holds 3"},
      {"stream_extra_record.zip", false, "the central directory lists 4 entries, the archive holds 3"},
      {"local_method_mismatch.zip", false, "middle.txt"},
      {"bad_central_record.zip", false, "the central directory"},
      {"directory_outside.zip", false, "the central directory cannot be read"},
      {"truncated.zip", false, "the archive ends inside its entries"},
      {"size_beyond_file.zip", false, "the archive ends inside its entries"},
  };
  for (const Case& c : cases) {
    const std::string bytes = ReadBytes(Archive(c.archive));
    ASSERT_FALSE(bytes.empty()) << c.archive;
    const zip_test::WholeOutcome whole = zip_test::ExtractWhole(bytes);
    for (const Arrival& arrival : kArrivals) {
      SCOPED_TRACE(std::string(c.archive) + ", " + arrival.what);
      const zip_test::StreamOutcome stream =
          zip_test::StreamInChunks(bytes, arrival.seed, arrival.shuffled, arrival.maxChunk);
      EXPECT_EQ(stream.unpacked, c.unpacked) << stream.reason;
      EXPECT_EQ(zip_test::Disagreement(stream, whole), "");
      if (!c.unpacked) {
        EXPECT_NE(stream.reason.find(c.reason), std::string::npos) << stream.reason;
      }
    }
  }
}

TEST(ZipStreamReaderTest, RecordsThatSayMoreThanTheLocalHeadersAreSettledAtTheEnd) {
  struct Case {
    const char* archive;
    std::vector<std::size_t> settled;
  };
  const Case cases[] = {
      // ro.txt: mode 0444 (read-only); the folder and the empty file are
      // made from their central records.
      {"mixed.zip", {6}},
      // Every file but archive.txt has attributes other than a plain file's;
      // the two folders wait for their records.
      {"dos_attributes.zip", {0, 1, 2, 3, 5, 6, 7, 8}},
      // The local time blocks carry the access time, the central ones only
      // the write time (the empty file keeps the times of its making).
      {"infozip.zip", {0, 2, 6, 7}},
      {"stream_plain.zip", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const zip_test::StreamOutcome stream = zip_test::StreamInChunks(ReadBytes(Archive(c.archive)), 1, true);
    ASSERT_TRUE(stream.unpacked) << stream.reason;
    EXPECT_EQ(stream.settled, c.settled);
  }
}

TEST(ZipStreamReaderTest, WhatMayBeUnpackedBeforeTheDigestIsKnownIsBounded) {
  const std::string bytes = ReadBytes(Archive("mixed.zip"));
  zip::StreamLimits bytesLimit;
  bytesLimit.maxUnpackedBytes = 100000;
  const zip_test::StreamOutcome tooLarge = zip_test::StreamInChunks(bytes, 1, false, 4096, bytesLimit);
  EXPECT_FALSE(tooLarge.unpacked);
  EXPECT_EQ(tooLarge.reason, "more than 100000 bytes before the digest is known");
  zip::StreamLimits entriesLimit;
  entriesLimit.maxEntries = 4;
  const zip_test::StreamOutcome tooMany = zip_test::StreamInChunks(bytes, 1, false, 4096, entriesLimit);
  EXPECT_FALSE(tooMany.unpacked);
  EXPECT_EQ(tooMany.reason, "more than 4 entries");
}

// A large entry first: once its header is there, the walk wants the header
// after its data, so that the entries behind it come while it arrives.
TEST(ZipStreamReaderTest, TheWalkAsksForTheHeaderAfterAnEntryStillArriving) {
  const std::string bytes = ReadBytes(Archive("stream_plain.zip"));
  zip_test::Arrived arrived;
  zip_test::WatchedSource source(bytes, arrived);
  zip_test::MemoryEntries entries(source);
  zip::ZipStreamReader reader(source, entries, zip::StreamLimits());
  EXPECT_EQ(reader.Wanted(), 0u);
  arrived.Add(0, 40);  // the first header and a few bytes of its data
  reader.Advance(arrived);
  EXPECT_GT(reader.Wanted(), 40u);
  const std::uint64_t wanted = reader.Wanted();
  EXPECT_EQ(bytes.compare(wanted, 4, "PK\x03\x04"), 0) << "a local header begins there";
  // The rest arrives from the end back: the entries after the first one are
  // unpacked before it.
  arrived.Add(wanted, bytes.size());
  reader.Advance(arrived);
  EXPECT_EQ(entries.entries.count(0), 0u);
  EXPECT_EQ(entries.entries.count(1), 1u);
  EXPECT_EQ(entries.entries.count(2), 1u);
  EXPECT_EQ(reader.Wanted(), 0u) << "the walk reached the central directory";
  arrived.Add(0, wanted);
  reader.Advance(arrived);
  EXPECT_TRUE(reader.Finish(source));
  EXPECT_FALSE(source.readTooEarly);
}

}  // namespace
