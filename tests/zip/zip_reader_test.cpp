/*
 * Runs ZIP archives held in memory through the reader and checks the status and the bytes that
 * come out. A ZipArchive must be opened first; Next then yields the central records one at a time,
 * and a ZipEntryDecoder on the same source turns a record into bytes for a sink. The tests follow
 * that path: opening, walking the index, decoding whole entries, then failures of the source, the
 * sink and the data. The source is built from a pointer and a size, so each test keeps the byte
 * string alive while it reads.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_source.h"
#include "tests/zip/zip_string_sink.h"
#include "tests/zip/zip_test_files.h"

namespace {

using zip::EntryStatus;
using zip::NextStatus;
using zip::OpenStatus;
using zip_test::Archive;
using zip_test::ReadBytes;
using zip_test::StringSink;

// The data is whatever reached the sink, kept for failed entries too, so it counts as the full
// content only when status is kOk.
struct Decoded {
  EntryStatus status;
  std::string data;
};

// Opens the archive in memory and decodes every entry, keyed by stored name.
OpenStatus DecodeAll(const std::string& bytes, std::map<std::string, Decoded>& entries) {
  zip::MemoryZipSource source(bytes.data(), bytes.size());
  zip::ZipArchive archive(source);
  const OpenStatus open = archive.Open();
  // A refused archive leaves the map as the caller passed it.
  if (open != OpenStatus::kOk) return open;
  // One decoder serves all entries in turn, so a failed entry must leave nothing behind that
  // disturbs the next one.
  zip::ZipEntryDecoder decoder(source);
  zip::CentralRecord record;
  // The loop ends on kCorrupt as well as on kEnd, and the function returns the status of Open. A
  // damaged index therefore shows only as missing entries, which callers notice by checking the
  // map. Two entries of the same name would leave only the later one.
  while (archive.Next(record) == NextStatus::kOk) {
    StringSink sink;
    const EntryStatus status = decoder.Decode(record, sink);
    entries[record.name] = Decoded{status, sink.bytes};
  }
  return open;
}

TEST(ZipArchiveTest, OpensOnlySingleVolumeClassicArchives) {
  struct Case {
    const char* archive;
    OpenStatus status;
    std::uint32_t entries;
  };
  const Case cases[] = {
      {"mixed.zip", OpenStatus::kOk, 9},
      {"infozip.zip", OpenStatus::kOk, 8},
      {"empty.zip", OpenStatus::kOk, 0},
      {"not_a_zip.zip", OpenStatus::kNoEndRecord, 0},
      {"truncated.zip", OpenStatus::kNoEndRecord, 0},
      {"split.zip", OpenStatus::kMultiVolume, 0},
      {"zip64.zip", OpenStatus::kZip64, 0},
      {"directory_outside.zip", OpenStatus::kBadCentralDirectory, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const std::string bytes = ReadBytes(Archive(c.archive));
    // Empty input also gives kNoEndRecord, the status two rows expect, so an archive that reads as
    // empty has to be ruled out first.
    ASSERT_FALSE(bytes.empty());
    zip::MemoryZipSource source(bytes.data(), bytes.size());
    zip::ZipArchive archive(source);
    EXPECT_EQ(archive.Open(), c.status);
    // After a refused Open the count must be 0, even where the archive has entries.
    EXPECT_EQ(archive.EntryCount(), c.entries);
  }
}

TEST(ZipArchiveTest, EndRecordEdgesInMemory) {
  // The smallest end record: a 4-byte signature and 18 zero bytes, 22 in all. It declares no
  // entries, and its last two bytes are the comment length, here 0. The explicit lengths matter
  // because a zero byte would otherwise end the string.
  const std::string endOnly = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    OpenStatus status;
  };
  // Cutting to 20 bytes drops the comment length so that a row can set its own, low byte first: 3
  // matches "abc", while 9 promises more than the file holds. A ZIP comment has at most 65535
  // bytes, so the end record starts within the last 65557. With 70000 bytes after it, it is out of
  // reach; the same junk in front does no harm.
  const Case cases[] = {
      {"nothing", "", OpenStatus::kNoEndRecord},
      {"shorter than an end record", endOnly.substr(0, 21), OpenStatus::kNoEndRecord},
      {"bare end record", endOnly, OpenStatus::kOk},
      {"end record with its comment", endOnly.substr(0, 20) + std::string("\x03\x00", 2) + "abc", OpenStatus::kOk},
      {"comment longer than the file", endOnly.substr(0, 20) + std::string("\x09\x00", 2) + "abc",
       OpenStatus::kNoEndRecord},
      {"junk before the end record", std::string(70000, 'j') + endOnly, OpenStatus::kOk},
      {"end record beyond the search window", endOnly + std::string(70000, 'j'), OpenStatus::kNoEndRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zip::MemoryZipSource source(c.bytes.data(), c.bytes.size());
    zip::ZipArchive archive(source);
    EXPECT_EQ(archive.Open(), c.status);
  }
}

TEST(ZipArchiveTest, DamagedCentralRecordStopsTheWalk) {
  const std::string bytes = ReadBytes(Archive("bad_central_record.zip"));
  zip::MemoryZipSource source(bytes.data(), bytes.size());
  zip::ZipArchive archive(source);
  // Open succeeds although a later record is damaged: the records are checked only as Next reaches
  // them.
  ASSERT_EQ(archive.Open(), OpenStatus::kOk);
  zip::CentralRecord record;
  EXPECT_EQ(archive.Next(record), NextStatus::kOk);
  EXPECT_EQ(record.name, "first.txt");
  // The damage must not look like a normal end, or a caller would take the shortened list for the
  // whole archive.
  EXPECT_EQ(archive.Next(record), NextStatus::kCorrupt);
}

TEST(ZipArchiveTest, CentralRecordsInIndexOrderThenEnd) {
  const std::string bytes = ReadBytes(Archive("mixed.zip"));
  zip::MemoryZipSource source(bytes.data(), bytes.size());
  zip::ZipArchive archive(source);
  ASSERT_EQ(archive.Open(), OpenStatus::kOk);
  std::vector<std::string> names;
  zip::CentralRecord record;
  while (archive.Next(record) == NextStatus::kOk) names.push_back(record.name);
  // Directories are records of their own and keep their trailing slash. Names are compared as
  // stored bytes, so the last one is written out byte by byte.
  const std::vector<std::string> expected = {"stored.txt", "deflated.txt", "noise.bin", "dir/", "dir/sub/nested.txt",
                                             "empty.txt",  "ro.txt",       "rw.txt",    "\xe6\x95\xb0\xe6\x8d\xae/\xe6\x96\x87\xe4\xbb\xb6.txt"};
  EXPECT_EQ(names, expected);
  // The loop has already used up the call that ended it, so this checks that asking again past the
  // end still gives kEnd.
  EXPECT_EQ(archive.Next(record), NextStatus::kEnd);
}

// Archives from zipfile and Info-ZIP (plain, streamed with data descriptors,
// encrypted with the empty password) decode to the files they were made from.
TEST(ZipEntryDecoderTest, DecodesToTheSourceFiles) {
  struct Case {
    std::string archive;
    std::string sourceTree;  // below src/ of the generator
  };
  const Case cases[] = {
      {Archive("mixed.zip"), "mixed"},
      {Archive("infozip.zip"), "infozip"},
      {Archive("infozip_stream.zip"), "infozip"},
      {Archive("python_stream.zip"), "mixed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    std::map<std::string, Decoded> entries;
    ASSERT_EQ(DecodeAll(ReadBytes(c.archive), entries), OpenStatus::kOk);
    // With no entries the loop below would check nothing and the test would pass.
    ASSERT_FALSE(entries.empty());
    for (const auto& [name, decoded] : entries) {
      SCOPED_TRACE(name);
      EXPECT_EQ(decoded.status, EntryStatus::kOk);
      // Names may be stored with a leading "./", which the source tree lacks: "./ro.txt" becomes
      // "ro.txt", and "./" alone becomes empty.
      std::string relative = name.substr(0, 2) == "./" ? name.substr(2) : name;
      // Directories have no file to compare with; their status was checked above.
      if (relative.empty() || relative.back() == '/') continue;
      EXPECT_EQ(decoded.data, ReadBytes(Archive("src/" + c.sourceTree + "/" + relative)));
    }
  }
}

TEST(ZipEntryDecoderTest, EmptyPasswordEntriesDecrypt) {
  std::map<std::string, Decoded> entries;
  ASSERT_EQ(DecodeAll(ReadBytes(zip_test::Fixture("empty_password.zip")), entries), OpenStatus::kOk);
  // Checked before the lookups, since operator[] on the map would silently add an entry for a
  // missing name.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries["stored.txt"].status, EntryStatus::kOk);
  EXPECT_EQ(entries["stored.txt"].data, "encrypted with the empty password, stored\n");
  EXPECT_EQ(entries["deflated.txt"].status, EntryStatus::kOk);
  std::string deflated;
  for (int i = 0; i < 20; ++i) deflated += "encrypted with the empty password, deflated\n";
  EXPECT_EQ(entries["deflated.txt"].data, deflated);
}

TEST(ZipEntryDecoderTest, StatusOfEachEntry) {
  struct Case {
    const char* archive;
    std::map<std::string, EntryStatus> statuses;
  };
  const EntryStatus ok = EntryStatus::kOk;
  // In most archives the damaged entry sits between two good ones, so the ok of last.txt shows
  // that one failure does not stop the entries after it. A local header that contradicts the
  // central record is kBadLocalHeader; damage found in the data is kCorruptData or kCrcMismatch.
  const Case cases[] = {
      {"bad_local_signature.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kBadLocalHeader}, {"last.txt", ok}}},
      {"local_method_mismatch.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kBadLocalHeader}, {"last.txt", ok}}},
      {"local_crc_mismatch.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kBadLocalHeader}, {"last.txt", ok}}},
      {"crc_mismatch.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kCrcMismatch}, {"last.txt", ok}}},
      {"corrupt_deflate.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kCorruptData}, {"last.txt", ok}}},
      {"size_beyond_file.zip", {{"first.txt", ok}, {"middle.txt", EntryStatus::kCorruptData}, {"last.txt", ok}}},
      {"uncompressed_too_small.zip",
       {{"first.txt", ok}, {"middle.txt", EntryStatus::kCorruptData}, {"last.txt", ok}}},
      {"unsupported.zip", {{"bzip2.txt", EntryStatus::kUnsupportedMethod}, {"after.txt", ok}}},
      {"secret.zip", {{"readme.txt", EntryStatus::kWrongPassword}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    std::map<std::string, Decoded> entries;
    ASSERT_EQ(DecodeAll(ReadBytes(Archive(c.archive)), entries), OpenStatus::kOk);
    std::map<std::string, EntryStatus> statuses;
    for (const auto& [name, decoded] : entries) statuses[name] = decoded.status;
    // Comparing whole maps also catches an entry that is missing or should not be there.
    EXPECT_EQ(statuses, c.statuses);
  }
}

// The source and the sink can fail too; the decoder says which side did.
TEST(ZipEntryDecoderTest, ReadAndWriteFailures) {
  // Fails any read that reaches past failFrom_, with no partial result: with a limit of 100, ten
  // bytes from 90 succeed and eleven fail. Size still reports the full length, so the decoder
  // meets a read error and not a shorter archive.
  class FailingSource final : public zip::ZipSource {
   public:
    FailingSource(const std::string& bytes, std::uint64_t failFrom) : inner_(bytes.data(), bytes.size()), failFrom_(failFrom) {}
    std::uint64_t Size() const override { return inner_.Size(); }
    zip::ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
      if (offset + size > failFrom_) return zip::ReadStatus::kIoError;
      return inner_.ReadAt(offset, buffer, size);
    }

   private:
    zip::MemoryZipSource inner_;
    std::uint64_t failFrom_;
  };
  // Refuses the first write, as a full disk would.
  class FullSink final : public zip::ZipSink {
   public:
    bool Write(const std::uint8_t*, std::size_t) override { return false; }
  };

  const std::string bytes = ReadBytes(Archive("mixed.zip"));
  zip::MemoryZipSource whole(bytes.data(), bytes.size());
  zip::ZipArchive archive(whole);
  ASSERT_EQ(archive.Open(), OpenStatus::kOk);
  zip::CentralRecord stored;
  zip::CentralRecord deflated;
  // In index order the first two entries are stored.txt and deflated.txt, so both failures are
  // tried on each of them.
  ASSERT_EQ(archive.Next(stored), NextStatus::kOk);
  ASSERT_EQ(archive.Next(deflated), NextStatus::kOk);

  for (const zip::CentralRecord* entry : {&stored, &deflated}) {
    SCOPED_TRACE(entry->name);
    FullSink full;
    zip::ZipEntryDecoder fromMemory(whole);
    EXPECT_EQ(fromMemory.Decode(*entry, full), EntryStatus::kWriteError);

    // The local header reads, the data does not.
    FailingSource failing(bytes, entry->localHeaderOffset + 30 + entry->name.size() + 1);
    // The limit is the header offset, plus the 30 fixed bytes of a local header, plus the name,
    // plus one. For a 10-byte name at offset 0 that is 41: the header and name end at 40 and can
    // be read, but a read that goes past 41 fails.
    zip::ZipEntryDecoder fromFailing(failing);
    StringSink sink;
    EXPECT_EQ(fromFailing.Decode(*entry, sink), EntryStatus::kReadError);
  }
}

// What Start refuses is known before a caller creates the entry's file; only
// damage inside the data is left for Finish, after bytes may have been written.
TEST(ZipEntryDecoderTest, RefusalsComeBeforeAnyByteIsWritten) {
  struct Case {
    const char* archive;
    const char* entry;
    EntryStatus atStart;
    EntryStatus atFinish;  // when Start accepted the entry
  };
  const EntryStatus ok = EntryStatus::kOk;
  // Where Start refuses, the last column is only a filler. A size that runs beyond the file is
  // refused by Start, while corrupt deflate data, a wrong checksum or a declared size that is too
  // small come out only in Finish, once the data is processed.
  const Case cases[] = {
      {"unsupported.zip", "bzip2.txt", EntryStatus::kUnsupportedMethod, ok},
      {"secret.zip", "readme.txt", EntryStatus::kWrongPassword, ok},
      {"bad_local_signature.zip", "middle.txt", EntryStatus::kBadLocalHeader, ok},
      {"local_method_mismatch.zip", "middle.txt", EntryStatus::kBadLocalHeader, ok},
      {"local_crc_mismatch.zip", "middle.txt", EntryStatus::kBadLocalHeader, ok},
      {"size_beyond_file.zip", "middle.txt", EntryStatus::kCorruptData, ok},
      {"crc_mismatch.zip", "middle.txt", ok, EntryStatus::kCrcMismatch},
      {"corrupt_deflate.zip", "middle.txt", ok, EntryStatus::kCorruptData},
      {"uncompressed_too_small.zip", "middle.txt", ok, EntryStatus::kCorruptData},
      {"mixed.zip", "deflated.txt", ok, ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const std::string bytes = ReadBytes(Archive(c.archive));
    zip::MemoryZipSource source(bytes.data(), bytes.size());
    zip::ZipArchive archive(source);
    ASSERT_EQ(archive.Open(), OpenStatus::kOk);
    zip::CentralRecord record;
    // The body is empty: the loop only moves record forward to the wanted entry, or stops when the
    // records run out. The assertion after it tells the two apart.
    while (archive.Next(record) == NextStatus::kOk && record.name != c.entry) {
    }
    ASSERT_EQ(record.name, c.entry);
    zip::ZipEntryDecoder decoder(source);
    EXPECT_EQ(decoder.Start(record), c.atStart);
    // A refused entry has nothing to finish, so Finish is called only after a Start that returned
    // kOk.
    if (c.atStart != ok) continue;
    StringSink sink;
    EXPECT_EQ(decoder.Finish(sink), c.atFinish);
    // An entry is decoded once: a second Finish without Start gives nothing.
    StringSink again;
    EXPECT_EQ(decoder.Finish(again), EntryStatus::kReadError);
    EXPECT_EQ(again.bytes, "");
  }
}

}  // namespace
