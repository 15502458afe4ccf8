// The writer's archives as the installer's reader sees them, and what the
// writer refuses. Archives are written into memory.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_metadata.h"
#include "zip/zip_name_check.h"
#include "zip/zip_records.h"
#include "zip/zip_writer.h"
#include "tests/zip/zip_string_sink.h"

namespace {

using zip::WriteStatus;

// Grows only when a write ends past the current end, filling any gap with zeros, and never
// shrinks. An earlier offset can therefore be written over in place, and the size of bytes marks
// the furthest byte ever written, which the tests compare with the writer's own Size().
class MemoryOutput final : public zip::ZipOutput {
 public:
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    // Fails before touching bytes, so a refused write leaves no partial data behind.
    if (failWrites) return false;
    if (bytes.size() < offset + size) bytes.resize(offset + size);
    std::memcpy(bytes.data() + offset, data, size);
    return true;
  }
  std::string bytes;
  bool failWrites = false;
};

// Hands its bytes out in reads of at most `step`, as a file may.
class MemoryInput final : public zip::ZipInput {
 public:
  explicit MemoryInput(std::string data, std::size_t step = 1000) : data_(std::move(data)), step_(step) {}
  // The end of the data is not an error: Read then returns true with got at 0. Since got is capped
  // by what remains, at_ never passes data_.size() and the subtraction cannot wrap. With the
  // default step, 70000 bytes take 70 reads, so a caller has to loop rather than expect a full
  // buffer.
  bool Read(void* buffer, std::size_t size, std::size_t& got) override {
    if (failReads) return false;
    got = std::min({size, step_, data_.size() - at_});
    std::memcpy(buffer, data_.data() + at_, got);
    at_ += got;
    return true;
  }
  // Starts the same bytes over, which lets a writer read an input a second time after trying
  // DEFLATE on it. It succeeds even when failReads is set, so that flag shows up in Read alone.
  bool Rewind() override {
    at_ = 0;
    return true;
  }
  bool failReads = false;

 private:
  std::string data_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// Bytes DEFLATE cannot make smaller, which pushes an entry to the stored method. The standard
// fixes the sequence mt19937 gives for a seed, so the same size and seed yield the same bytes in
// each run; the cast keeps the low 8 bits of each draw.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Repetitive lines that differ only in their number, so DEFLATE wins clearly. A line takes 37
// bytes with a one-digit number and 38 with two, so Text(20) is 10 * 37 + 10 * 38 = 750 bytes.
std::string Text(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " of a file that deflates well\r\n";
  return text;
}

// One entry to add and, in method and flags, what its central record must say afterwards. A
// trailing slash in name makes it a folder.
struct Written {
  std::string name;
  std::string data;  // a folder's: empty
  std::uint16_t method;
  std::uint16_t flags;
};

TEST(ZipWriterTest, TheInstallersReaderTakesEveryEntry) {
  const std::string utf8Folder = "\xe6\x95\xb0\xe6\x8d\xae/";                // 数据/
  const std::string utf8File = utf8Folder + "\xe6\x96\x87\xe4\xbb\xb6.txt";  // 数据/文件.txt
  // Expected on deflated entries alone; a stored one carries no compression-level bits. The UTF-8
  // flag is independent of the method and is expected just where the name goes beyond ASCII, so
  // the last entry has both.
  const std::uint16_t kMax = zip::kFlagDeflateMaximum;
  const std::uint16_t kUtf8 = zip::kFlagUtf8Name;
  // What each entry should come out as: the method follows from whether DEFLATE is smaller.
  const std::vector<Written> entries = {
      {"bin/", "", zip::kMethodStored, 0},
      {"bin/lanqi.exe", Text(3000), zip::kMethodDeflate, kMax},
      {"bin/noise.bin", Noise(70000, 1), zip::kMethodStored, 0},  // deflated, then stored over it
      {"empty.txt", "", zip::kMethodStored, 0},
      {"one.txt", "x", zip::kMethodStored, 0},
      {"userdata/", "", zip::kMethodStored, 0},
      {utf8Folder, "", zip::kMethodStored, kUtf8},
      {utf8File, Text(50), zip::kMethodDeflate, kMax | kUtf8},
  };
  MemoryOutput output;
  zip::ZipWriter writer(output);
  for (const Written& entry : entries) {
    SCOPED_TRACE(entry.name);
    MemoryInput input(entry.data);
    const bool folder = entry.name.back() == '/';
    ASSERT_EQ(folder ? writer.AddFolder(entry.name) : writer.AddFile(entry.name, entry.data.size(), input),
              WriteStatus::kOk);
  }
  ASSERT_EQ(writer.Finish(), WriteStatus::kOk);
  // The output never shrinks, so DEFLATE bytes left beyond the end of the finished archive would
  // make these sizes differ.
  EXPECT_EQ(writer.Size(), output.bytes.size());  // the stored bytes cover the DEFLATE ones

  zip::MemoryZipSource source(output.bytes.data(), output.bytes.size());
  zip::ZipArchive archive(source);
  ASSERT_EQ(archive.Open(), zip::OpenStatus::kOk);
  ASSERT_EQ(archive.EntryCount(), entries.size());
  zip::ZipEntryDecoder decoder(source);
  // Next is expected to hand the records out in the order the entries were added, which is why one
  // pass over the same list can check them.
  for (const Written& entry : entries) {
    SCOPED_TRACE(entry.name);
    zip::CentralRecord record;
    ASSERT_EQ(archive.Next(record), zip::NextStatus::kOk);
    EXPECT_EQ(record.name, entry.name);
    EXPECT_EQ(record.method, entry.method);
    EXPECT_EQ(record.flags, entry.flags);  // never a data descriptor
    // The high byte names the system whose attributes the record holds; 0 is MS-DOS, so the
    // external attributes are read as DOS ones.
    EXPECT_EQ(record.versionMadeBy >> 8, 0);
    const bool folder = entry.name.back() == '/';
    EXPECT_EQ(record.externalAttributes, folder ? zip::kAttrDirectory : zip::kAttrArchive);
    EXPECT_EQ(zip::WindowsAttributes(record.versionMadeBy, record.externalAttributes),
              folder ? zip::kAttrDirectory : zip::kAttrArchive);
    EXPECT_EQ(record.dosDate, zip::kEntryDosDate);
    EXPECT_EQ(record.dosTime, zip::kEntryDosTime);
    EXPECT_TRUE(record.extra.empty());
    zip_test::StringSink sink;
    EXPECT_EQ(decoder.Decode(record, sink), zip::EntryStatus::kOk);  // local header, size and CRC
    EXPECT_EQ(sink.bytes, entry.data);
  }
  // DOS times count seconds in steps of two, so an odd second could not survive the round trip; 6
  // is stored as 3.
  const zip::DosDateTime time = zip::DecodeDosDateTime(zip::kEntryDosDate, zip::kEntryDosTime);
  EXPECT_EQ(std::vector<int>({time.year, time.month, time.day, time.hour, time.minute, time.second}),
            std::vector<int>({2026, 1, 2, 3, 4, 6}));
}

// The archive is its entries: written again, however the file is read, it
// is the same bytes.
TEST(ZipWriterTest, SameEntriesSameBytes) {
  std::string archives[2];
  // One byte per read against the whole file in one read: Text(500) is 19390 bytes, below 65536.
  const std::size_t steps[2] = {1, 65536};
  for (int round = 0; round < 2; ++round) {
    MemoryOutput output;
    zip::ZipWriter writer(output);
    MemoryInput text(Text(500), steps[round]);
    MemoryInput noise(Noise(3000, 2), steps[round]);
    ASSERT_EQ(writer.AddFolder("a/"), WriteStatus::kOk);
    ASSERT_EQ(writer.AddFile("a/text.txt", Text(500).size(), text), WriteStatus::kOk);
    ASSERT_EQ(writer.AddFile("a/noise.bin", 3000, noise), WriteStatus::kOk);
    ASSERT_EQ(writer.Finish(), WriteStatus::kOk);
    archives[round] = output.bytes;
  }
  EXPECT_EQ(archives[0], archives[1]);
}

TEST(ZipWriterTest, Refusals) {
  struct Case {
    const char* what;
    std::uint64_t limit;
    std::string name;
    std::string data;
    std::uint64_t announced;  // the size AddFile is told
    bool failReads;
    bool failWrites;
    WriteStatus status;
  };
  const std::string noise = Noise(400, 3);
  // Stored, the 400 bytes of a.bin make an archive of 508: a local header of 30 + 5, the data, a
  // central record of 46 + 5 and an end record of 22. That fits 1000 but not 460, although the
  // entry alone, at 435, would. A limit equal to the file's size is already too small.
  const Case cases[] = {
      {"fits", 1000, "a.bin", noise, 400, false, false, WriteStatus::kOk},
      {"a file as large as the limit", 400, "a.bin", noise, 400, false, false, WriteStatus::kTooLarge},
      {"an archive that reaches the limit", 460, "a.bin", noise, 400, false, false, WriteStatus::kTooLarge},
      {"fewer bytes than announced", 1000, "a.bin", noise, 401, false, false, WriteStatus::kInputChanged},
      {"more bytes than announced", 1000, "a.bin", noise, 399, false, false, WriteStatus::kInputChanged},
      {"more bytes, stored", 1000, "a.txt", Text(20), 10, false, false, WriteStatus::kInputChanged},
      {"a read error", 1000, "a.bin", noise, 400, true, false, WriteStatus::kReadError},
      {"a write error", 1000, "a.bin", noise, 400, false, true, WriteStatus::kWriteError},
      {"a name the installer moves", 1000, "../a.bin", noise, 400, false, false, WriteStatus::kBadName},
      {"a folder's name for a file", 1000, "a/", "", 0, false, false, WriteStatus::kBadName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryOutput output;
    output.failWrites = c.failWrites;
    zip::ZipWriter writer(output, c.limit);
    MemoryInput input(c.data);
    input.failReads = c.failReads;
    WriteStatus status = writer.AddFile(c.name, c.announced, input);
    // Either call may report the refusal; Finish runs only after an accepted file, so the first
    // failure is the one compared.
    if (status == WriteStatus::kOk) status = writer.Finish();
    EXPECT_EQ(status, c.status);
  }
}

// Past 65534 entries the end record's count would need ZIP64.
TEST(ZipWriterTest, EntryCountStaysClassic) {
  MemoryOutput output;
  zip::ZipWriter writer(output);
  // Zero-padded numbers keep the names distinct and 7 characters long, well within the buffer.
  char name[16];
  for (std::size_t i = 0; i < zip::kMaxEntries; ++i) {
    std::snprintf(name, sizeof(name), "d%05zu/", i);
    ASSERT_EQ(writer.AddFolder(name), WriteStatus::kOk) << name;
  }
  // The refusal must leave the writer usable: Finish still succeeds below, and the refused folder
  // is not counted.
  EXPECT_EQ(writer.AddFolder("one-too-many/"), WriteStatus::kTooManyEntries);
  ASSERT_EQ(writer.Finish(), WriteStatus::kOk);
  zip::MemoryZipSource source(output.bytes.data(), output.bytes.size());
  zip::ZipArchive archive(source);
  ASSERT_EQ(archive.Open(), zip::OpenStatus::kOk);
  EXPECT_EQ(archive.EntryCount(), zip::kMaxEntries);
}

// Names the installer would skip, move, or Windows could not hold.
TEST(ZipNameCheckTest, NamesTakenAsTheyAre) {
  struct Case {
    // A std::string rather than a C string, because one case holds a NUL in its middle and must
    // keep its length of 3.
    std::string name;
    bool taken;
  };
  // Each component of a path is judged, not just the last: "trailing /x" is refused for the space
  // ending its folder's name. The length cases sit on both sides of the limit, 259 taken and 260
  // refused. The surrogate case is three bytes that would decode to U+D800.
  const Case cases[] = {
      {"bin/lanqi.exe", true},
      {"userdata/", true},
      {"\xe6\x95\xb0\xe6\x8d\xae/\xe6\x96\x87\xe4\xbb\xb6.txt", true},  // 数据/文件.txt
      {"\xf0\x9f\x98\x80.txt", true},                                   // outside the BMP
      {"a b+(1)~.txt", true},
      {".hidden", true},
      {"", false},
      {"caf\xe9.txt", false},           // Latin-1, not UTF-8
      {"\xed\xa0\x80.txt", false},      // an encoded surrogate
      {std::string("a\0b", 3), false},  // the file system would end it at the NUL
      {std::string(260, 'n'), false},   // past the installer's 259 characters
      {std::string(259, 'n'), true},
      {"../up.txt", false},
      {"a/../../up.txt", false},
      {"/root.txt", false},
      {"C:/drive.txt", false},
      {"a\\b.txt", false},  // a separator on Windows only
      {"a//b.txt", false},
      {"a/./b.txt", false},
      {"a/..", false},
      {"con:stream", false},
      {"what?.txt", false},
      {"tab\there", false},
      {"trailing.", false},
      {"trailing /x", false},
      {"...", false},
  };
  for (const Case& c : cases) {
    // A null result means the name is taken as it is; otherwise the result is a text saying what
    // is wrong, shown here only when the expectation fails.
    const char* problem = zip::EntryNameProblem(c.name);
    EXPECT_EQ(problem == nullptr, c.taken) << c.name << ": " << (problem ? problem : "taken");
  }
}

}  // namespace
