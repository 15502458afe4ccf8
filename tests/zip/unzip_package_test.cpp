/*
 * Runs UnZipSomeFileEX on prepared archives in temporary folders and compares the files,
 * attributes, times, log text and result with what is expected. Result 1 means the package counts
 * as complete, even if entries were skipped for their names; 0 means the archive was unusable or
 * an entry was damaged, refused or blocked. The tests share one log file, named after the process
 * before the first test runs, so a test looks only at the text its own extraction added. Most
 * checks go through Extract; the ones that need the last error or a separate final folder call the
 * function directly.
 */
#include "zip/unzip_package.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/handles.h"
#include "sys/long_path.h"
#include "tests/zip/unzip_test_support.h"
#include "tests/support/junction.h"
#include "tests/support/log_tail.h"

namespace {

using testing_support::PathExists;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;
using zip_test::ArchiveW;
using zip_test::Attributes;
using zip_test::Contents;
using zip_test::Extract;
using zip_test::Extraction;

// Gives this process a log of its own, so that test programs running at the same time do not read
// each other's lines. The file is deleted before the first test, in case an earlier process with
// the same id left one, and again after the last.
class LogNameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The name has to be set first, because the log path deleted next is meant to be the one for
    // this process.
    g_logName = L"unziptest" + std::to_wstring(::GetCurrentProcessId());
    ::DeleteFileW(GetLogFilePath().c_str());
  }
  void TearDown() override { ::DeleteFileW(GetLogFilePath().c_str()); }
};
// Registered during static initialization, before the tests start. GoogleTest takes ownership of
// the object and deletes it, so nothing here may do so.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LogNameEnvironment);

// Every file and folder below source exists below target with the same bytes.
void ExpectSameTree(const std::wstring& source, const std::wstring& target) {
  // The walk follows the source only, so additional files in the target go unnoticed. This lets a
  // test compare a tree with a folder that holds more.
  WIN32_FIND_DATAW entry;
  sys::UniqueFindHandle find(::FindFirstFileW((source + L"\\*").c_str(), &entry));
  // ASSERT leaves just this call, not the test: the failure is recorded and the caller goes on.
  // Without it an absent source folder would compare nothing and pass.
  ASSERT_TRUE(find) << "no source tree";
  do {
    const std::wstring name = entry.cFileName;
    // FindFirstFileW also lists the folder itself and its parent; following them would recurse
    // without end.
    if (name == L"." || name == L"..") continue;
    const std::wstring from = source + L"\\" + name;
    const std::wstring to = target + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      EXPECT_NE(Attributes(to) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "missing folder";
      ExpectSameTree(from, to);
    } else {
      EXPECT_EQ(Contents(to), Contents(from)) << std::string(name.begin(), name.end());
    }
  } while (::FindNextFileW(find.get(), &entry));
}

// Joins the two halves of a FILETIME into one count of 100-nanosecond steps, so that times can be
// compared and subtracted as plain integers.
std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Both values are in the steps returned by Ticks; zero stands for a file that could not be opened.
struct Times {
  std::uint64_t write = 0;
  std::uint64_t access = 0;
};
Times FileTimes(const std::wstring& path) {
  // Reading attributes is all that GetFileTime needs, and it does not count as reading the data,
  // so the access time being tested is not disturbed. The backup flag would let a folder be opened
  // as well.
  sys::UniqueHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FILETIME creation{}, access{}, write{};
  if (file) ::GetFileTime(file.get(), &creation, &access, &write);
  return Times{Ticks(write), Ticks(access)};
}

// What the generator's MS-DOS stamp 2021-03-04 05:06:08 (local) is in UTC.
std::uint64_t GeneratorDosTimeUtc() {
  // The fields run year, month, day of week, day, hour, minute, second, millisecond. The zero in
  // third place is the day of week, which the conversion ignores. The null time zone in the next
  // call selects the one active on this machine, so the expected value follows the local settings.
  SYSTEMTIME local = {2021, 3, 0, 4, 5, 6, 8, 0};
  SYSTEMTIME utc;
  FILETIME result;
  ::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
  ::SystemTimeToFileTime(&utc, &result);
  return Ticks(result);
}

// Turns Unix seconds into FILETIME steps: ten million per second, plus the distance from 1601 to
// 1970. UnixTicks(2) - UnixTicks(0) is therefore 20000000, the two-second tolerance used below.
std::uint64_t UnixTicks(std::int64_t seconds) { return seconds * 10000000ULL + 116444736000000000ULL; }

TEST(UnZipSomeFileEXTest, ExtractsArchivesFromTools) {
  struct Case {
    const char* archive;
    const char* sourceTree;
  };
  const Case cases[] = {
      {"mixed.zip", "mixed"},
      {"infozip.zip", "infozip"},
      {"infozip_stream.zip", "infozip"},  // data descriptors
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    WinTempDir out;
    const Extraction run = Extract(ArchiveW(c.archive), out.path());
    EXPECT_EQ(run.result, 1);
    // The log has to stay empty: a skipped entry would still give result 1 and show up only there.
    EXPECT_EQ(run.log, "");
    ExpectSameTree(ArchiveW(std::string("src/") + c.sourceTree), out.path());
  }
}

TEST(UnZipSomeFileEXTest, StreamedPythonArchiveAndEmptyPassword) {
  struct Case {
    std::wstring archive;
    std::vector<std::pair<std::wstring, std::string>> files;
  };
  std::string deflated;
  for (int i = 0; i < 20; ++i) deflated += "encrypted with the empty password, deflated\n";
  const Case cases[] = {
      {ArchiveW("python_stream.zip"),
       {{L"stored.txt", Contents(ArchiveW("src/mixed/stored.txt"))},
        {L"deflated.txt", Contents(ArchiveW("src/mixed/deflated.txt"))}}},
      {zip_test::Wide(zip_test::Fixture("empty_password.zip")),
       {{L"stored.txt", "encrypted with the empty password, stored\n"}, {L"deflated.txt", deflated}}},
  };
  for (const auto& c : cases) {
    WinTempDir out;
    EXPECT_EQ(Extract(c.archive, out.path()).result, 1);
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(Contents(out.Child(name)), bytes);
  }
}

TEST(UnZipSomeFileEXTest, AttributesFromDosAndUnixHosts) {
  // Two archives are unpacked into one folder, so the table can list entries from both. Their
  // names must not clash, or the second extraction would replace what the first one left.
  WinTempDir out;
  ASSERT_EQ(Extract(ArchiveW("dos_attributes.zip"), out.path()).result, 1);
  ASSERT_EQ(Extract(ArchiveW("mixed.zip"), out.path()).result, 1);
  struct Case {
    const wchar_t* path;
    DWORD expected;  // read-only, hidden, system, directory
  };
  const DWORD ro = FILE_ATTRIBUTE_READONLY, hidden = FILE_ATTRIBUTE_HIDDEN, system = FILE_ATTRIBUTE_SYSTEM,
              dir = FILE_ATTRIBUTE_DIRECTORY;
  const Case cases[] = {
      {L"plain.txt", 0},          {L"readonly.txt", ro},   {L"hidden.txt", hidden},
      {L"system.txt", system},    {L"archive.txt", 0},     {L"all.txt", ro | hidden | system},
      {L"ntfs_ro.txt", ro},       {L"vfat_hidden.txt", hidden}, {L"hpfs_ro.txt", ro},
      {L"dosdir", dir},           {L"dosdir2", dir},       {L"ro.txt", ro},  // unix 0444
      {L"rw.txt", 0},             {L"dir", dir},           {L"dir\\sub", dir},
  };
  for (const auto& c : cases) {
    // The mask keeps four bits and compares them exactly, so an unexpected hidden or system bit
    // fails as well as a missing one. The archive bit is masked out, which is why archive.txt is
    // listed with 0 and checked separately after the loop.
    EXPECT_EQ(Attributes(out.Child(c.path)) & (ro | hidden | system | dir), c.expected)
        << std::string(c.path, c.path + wcslen(c.path));
  }
  EXPECT_NE(Attributes(out.Child(L"archive.txt")) & FILE_ATTRIBUTE_ARCHIVE, 0u);
  EXPECT_NE(Attributes(out.Child(L"rw.txt")) & FILE_ATTRIBUTE_ARCHIVE, 0u);
}

TEST(UnZipSomeFileEXTest, TimesFromDosStampAndExtendedTimestamp) {
  WinTempDir out;
  // Taken before the first extraction as a lower bound for the write time of empty.txt, which may
  // lie at most two seconds earlier.
  FILETIME before;
  ::GetSystemTimeAsFileTime(&before);
  ASSERT_EQ(Extract(ArchiveW("ut_flags.zip"), out.path()).result, 1);
  ASSERT_EQ(Extract(ArchiveW("infozip.zip"), out.path()).result, 1);
  ASSERT_EQ(Extract(ArchiveW("mixed.zip"), out.path()).result, 1);

  const std::uint64_t dos = GeneratorDosTimeUtc();
  const std::uint64_t utWrite = UnixTicks(1500000000), utAccess = UnixTicks(1400000000);
  struct Case {
    const wchar_t* name;
    std::uint64_t write;
    std::uint64_t access;
  };
  // Write and access time fall back to the MS-DOS stamp independently. For ut_w.txt the write time
  // is 1500000000 from the extended block while the access time stays at the stamp; ut_a.txt is
  // the reverse, and ut_c.txt takes neither from the block.
  const Case cases[] = {
      {L"ut_none.txt", dos, dos},          {L"ut_w.txt", utWrite, dos},     {L"ut_a.txt", dos, utAccess},
      {L"ut_wa.txt", utWrite, utAccess},   {L"ut_c.txt", dos, dos},         {L"ut_wac.txt", utWrite, utAccess},
      {L"ut_short.txt", utWrite, dos},     {L"stored.txt", dos, dos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    const Times times = FileTimes(out.Child(c.name));
    EXPECT_EQ(times.write, c.write);
    EXPECT_EQ(times.access, c.access);
  }

  // Info-ZIP: the write time comes from the block, the access time from the
  // MS-DOS stamp (within its 2 s steps), not from bytes after the block.
  const Times readme = FileTimes(out.Child(L"readme.txt"));
  EXPECT_EQ(readme.write, UnixTicks(1600000001));
  // The values are unsigned, so the smaller is subtracted from the larger; a plain difference
  // could wrap around to a huge number.
  EXPECT_LE(readme.access > UnixTicks(1600000001) ? readme.access - UnixTicks(1600000001)
                                                  : UnixTicks(1600000001) - readme.access,
            UnixTicks(2) - UnixTicks(0));

  // An empty entry keeps the times of its creation.
  EXPECT_GE(FileTimes(out.Child(L"empty.txt")).write + UnixTicks(2) - UnixTicks(0), Ticks(before));
  EXPECT_EQ(Contents(out.Child(L"empty.txt")), "");
}

TEST(UnZipSomeFileEXTest, NamesAreMadeSafe) {
  WinTempDir root;
  const std::wstring target = root.Child(L"base");
  const Extraction run = Extract(ArchiveW("traversal.zip"), target);
  EXPECT_EQ(run.result, 1);
  // The content of an entry is its own stored name, so reading the landed file proves which entry
  // arrived there.
  struct Case {
    const wchar_t* landed;
    const char* stored;
  };
  // Drive letters, leading slashes and ".." are resolved inside the target. For example
  // "x/../y/../z.txt" loses x and y and lands as z.txt, while the surplus ".." in
  // "a\\..\\..\\twoup.txt" is dropped instead of climbing out. A server name remains as an
  // ordinary folder.
  const Case cases[] = {
      {L"drive.txt", "C:\\drive.txt"},           {L"twoup.txt", "a\\..\\..\\twoup.txt"},
      {L"parent.txt", "../parent.txt"},          {L"root.txt", "/root.txt"},
      {L"server\\share.txt", "\\\\server\\share.txt"}, {L"deep.txt", "..\\..\\..\\deep.txt"},
      {L"z.txt", "x/../y/../z.txt"},             {L"c.txt", "C:..\\c.txt"},
      {L"ok\\inner.txt", "ok/inner.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Contents(target + L"\\" + c.landed), c.stored);
  // A name with nothing usable left is skipped and logged, and the result above is still 1.
  EXPECT_NE(run.log.find("UnZipSomeFileEX skip entry (outside the target directory): .."), std::string::npos)
      << run.log;
  // Nothing next to the target directory.
  WIN32_FIND_DATAW entry;
  sys::UniqueFindHandle find(::FindFirstFileW(root.Child(L"*").c_str(), &entry));
  ASSERT_TRUE(find);
  do {
    const std::wstring name = entry.cFileName;
    EXPECT_TRUE(name == L"." || name == L".." || name == L"base") << std::string(name.begin(), name.end());
  } while (::FindNextFileW(find.get(), &entry));
}

// The base directory is made exactly 100 characters long, '/' included.
TEST(UnZipSomeFileEXTest, LongNamesAndPathsAreSkipped) {
  WinTempDir root;
  std::wstring target = root.path() + L"\\";
  // Keeps the subtraction in the next line from wrapping, since both sizes are unsigned, and
  // leaves at least ten characters for the folder name.
  ASSERT_LT(target.size(), 90u);
  target += std::wstring(99 - target.size(), L'p');
  ASSERT_EQ(target.size(), 99u);
  const Extraction run = Extract(ArchiveW("long_names.zip"), target);
  EXPECT_EQ(run.result, 1);
  // 100 characters of base, 2 for "n/" and 157 for the name make 259, the longest path that fits
  // in MAX_PATH with its terminating zero. One more character, as in the next check, makes 260 and
  // is refused.
  EXPECT_EQ(Contents(target + L"\\n\\" + std::wstring(157, L'x')), "fits: 259 characters in all");
  EXPECT_FALSE(PathExists(target + L"\\n\\" + std::wstring(158, L'y')));
  // 100 + 130 is only 230, so the path would fit; this entry is refused for the length of its name
  // alone, and the log gives that different reason.
  EXPECT_FALSE(PathExists(target + L"\\" + std::wstring(130, L'z')));
  EXPECT_EQ(Contents(target + L"\\short.txt"), "short");
  EXPECT_NE(run.log.find("(path too long): n/yyy"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("(name too long): zzz"), std::string::npos) << run.log;
}

// Unpacked into a stage one folder deeper, the lengths are still measured
// where the files will lie: the 259-character one is there, in the long form
// (which only Windows needs; Wine takes long paths in any form).
TEST(UnZipSomeFileEXTest, AStageKeepsTheLengthRuleOfTheFinalFolder) {
  WinTempDir root;
  std::wstring target = root.path() + L"\\";
  target += std::wstring(99 - target.size(), L'p');
  // Adds 20 characters to the 99 of the target. The long file then has 119 + 2 + 157 = 278
  // characters in the stage but 259 in the final folder, so a limit measured on the stage path
  // would wrongly refuse it.
  const std::wstring stage = target + L"\\~lanqi_setup_stage\\";
  // The log grows over the whole run; remembering its length lets the text of this extraction be
  // cut out afterwards.
  const std::size_t before = zip_test::ReadLog().size();
  // The third argument is the folder the files will finally lie in, and the length rule is applied
  // to that one.
  EXPECT_EQ(UnZipSomeFileEX(ArchiveW("long_names.zip"), stage, target), 1);
  const std::string log = zip_test::ReadLog().substr(before);
  EXPECT_EQ(Contents(sys::LongPathForm(stage + L"n\\" + std::wstring(157, L'x'))), "fits: 259 characters in all");
  EXPECT_FALSE(PathExists(sys::LongPathForm(stage + L"n\\" + std::wstring(158, L'y'))));
  EXPECT_EQ(Contents(stage + L"short.txt"), "short");
  EXPECT_NE(log.find("(path too long): n/yyy"), std::string::npos) << log;
}

// A file that cannot be replaced fails the package (the old file, perhaps
// not ours, must not pass for the new one) and the reason reaches the
// caller; the rest is extracted. A read-only file is replaced; a folder in
// the way skips its entry.
TEST(UnZipSomeFileEXTest, ExistingFilesAreReplacedOrFailTheExtraction) {
  enum class InTheWay { kReadOnly, kInUse, kFolder };
  // lastError is compared only when the result is 0, and a null log means that the log is not
  // checked.
  struct Case {
    const char* name;
    InTheWay what;
    int result;
    DWORD lastError;
    const char* log;
  };
  const Case cases[] = {
      {"read-only", InTheWay::kReadOnly, 1, 0, nullptr},
      {"in use", InTheWay::kInUse, 0, ERROR_SHARING_VIOLATION,
       "UnZipSomeFileEX skip entry (existing file not replaced, errCode=32): stored.txt"},
      // No old file can pass for the entry: skipped, as names that cannot be made are.
      {"folder", InTheWay::kFolder, 1, 0, "UnZipSomeFileEX skip entry (folder in the way, errCode=267): stored.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinTempDir out;
    const std::wstring inTheWay = out.Child(L"stored.txt");
    sys::UniqueHandle holder;
    if (c.what == InTheWay::kFolder) {
      ASSERT_TRUE(::CreateDirectoryW(inTheWay.c_str(), nullptr));
    } else {
      ASSERT_TRUE(WriteWholeFile(inTheWay, "old"));
    }
    // The attribute comes after the content, because a read-only file could not be opened for
    // writing the old text.
    if (c.what == InTheWay::kReadOnly) ASSERT_TRUE(::SetFileAttributesW(inTheWay.c_str(), FILE_ATTRIBUTE_READONLY));
    if (c.what == InTheWay::kInUse) {
      // Share mode 0 refuses any other open of the file while the handle lives, which produces
      // error 32, the sharing violation expected in the table.
      holder.reset(::CreateFileW(inTheWay.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(holder);
    }
    const testing_support::LogTail tail;
    ::SetLastError(0);
    // The last error is cleared just before this call and fetched right after it, since any later
    // system call, even closing the holder, might overwrite it.
    const int result = UnZipSomeFileEX(ArchiveW("mixed.zip"), out.path() + L"\\");
    const DWORD lastError = ::GetLastError();
    // The handle has to be closed before the content is read below, as it shuts out readers too.
    holder.reset();
    const std::string log = tail.Text();
    EXPECT_EQ(result, c.result);
    if (c.result == 0) EXPECT_EQ(lastError, c.lastError);
    // A failed replacement must leave the old bytes whole, not a truncated or half-written file.
    // The folder case has no file to read.
    if (c.what != InTheWay::kFolder) EXPECT_EQ(Contents(inTheWay), c.result ? "stored entry, copied as is\n" : "old");
    EXPECT_EQ(Contents(out.Child(L"dir\\sub\\nested.txt")), "nested file\n");
    if (c.log) EXPECT_NE(log.find(c.log), std::string::npos) << log;
  }
}

// A hard link left in the target shares its bytes with a file elsewhere:
// the entry gets a file of its own and the other file keeps its bytes.
TEST(UnZipSomeFileEXTest, HardLinkInTheTargetIsNotWrittenThrough) {
  WinTempDir root;
  const std::wstring outside = root.Child(L"outside.txt");
  ASSERT_TRUE(WriteWholeFile(outside, "outside"));
  const std::wstring out = root.Child(L"out");
  ASSERT_TRUE(::CreateDirectoryW(out.c_str(), nullptr));
  // Not all file systems offer hard links, so failure here skips the test instead of failing it.
  if (!::CreateHardLinkW((out + L"\\stored.txt").c_str(), outside.c_str(), nullptr)) {
    GTEST_SKIP() << "no hard links here, error " << ::GetLastError();
  }
  const Extraction run = Extract(ArchiveW("mixed.zip"), out + L"\\");
  EXPECT_EQ(run.result, 1) << run.log;
  EXPECT_EQ(Contents(out + L"\\stored.txt"), "stored entry, copied as is\n");
  // Opening the existing name and overwriting it would have changed this file too, because both
  // names lead to the same data.
  EXPECT_EQ(Contents(outside), "outside");
}

// A junction left in an existing install directory would carry the entries
// below it anywhere. Runs where the system can make one (Windows).
TEST(UnZipSomeFileEXTest, FolderThatIsAJunctionFailsItsEntries) {
  WinTempDir root;
  const std::wstring elsewhere = root.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  const std::wstring out = root.Child(L"out");
  ASSERT_TRUE(::CreateDirectoryW(out.c_str(), nullptr));
  // The archive has an entry dir/sub/nested.txt, so a link named dir stands exactly where the
  // extraction needs a folder.
  if (!testing_support::MakeJunction(out + L"\\dir", elsewhere)) GTEST_SKIP() << "this system cannot make junctions";
  const Extraction run = Extract(ArchiveW("mixed.zip"), out + L"\\");
  EXPECT_EQ(run.result, 0);
  // The folder sub would appear here if the link had been followed, even when the file itself was
  // not written.
  EXPECT_FALSE(PathExists(elsewhere + L"\\sub"));
  EXPECT_NE(run.log.find("(folder is a link, errCode=4395): dir/sub/nested.txt"), std::string::npos) << run.log;
  // Entries that do not pass through the link are still extracted. Afterwards RemoveDirectoryW
  // removes the junction itself and leaves the folder it points to alone.
  EXPECT_EQ(Contents(out + L"\\stored.txt"), "stored entry, copied as is\n");
  ::RemoveDirectoryW((out + L"\\dir").c_str());
}

// Archives rejected as a whole: the absent one already fails on opening the file, with code 2 for
// file not found, the others when their structure is read.
TEST(UnZipSomeFileEXTest, ArchivesThatCannotBeUsed) {
  struct Case {
    std::wstring archive;
    const char* log;
  };
  const Case cases[] = {
      {ArchiveW("not_a_zip.zip"), "UnZipSomeFileEX OpenZip fail!"},
      {ArchiveW("truncated.zip"), "UnZipSomeFileEX OpenZip fail!"},  // a download cut short
      {ArchiveW("split.zip"), "UnZipSomeFileEX OpenZip fail!"},
      {ArchiveW("zip64.zip"), "UnZipSomeFileEX OpenZip fail!"},
      {ArchiveW("directory_outside.zip"), "UnZipSomeFileEX OpenZip fail!"},
      {ArchiveW("absent.zip"), "UnZipSomeFileEX file Create fail, errCode=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    WinTempDir root;
    // The target is a child folder that does not exist yet, so its absence afterwards shows that
    // nothing is created before the archive has been accepted.
    const Extraction run = Extract(c.archive, root.Child(L"out"));
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.log.find(c.log), std::string::npos) << run.log;
    EXPECT_FALSE(PathExists(root.Child(L"out")));
  }
}

// Damage found while the data is written: the entry's file is deleted, the
// others are extracted, and the result says the package is not complete.
TEST(UnZipSomeFileEXTest, DamagedEntriesAreDeletedAndFailTheExtraction) {
  struct Case {
    const char* archive;
    const char* reason;
  };
  // In these archives the damaged entry is middle.txt, between two good ones. Finding last.txt
  // proves that extraction continued past the damage.
  const Case cases[] = {
      {"crc_mismatch.zip", "crc mismatch"},
      {"corrupt_deflate.zip", "corrupt data"},
      {"uncompressed_too_small.zip", "corrupt data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    WinTempDir out;
    const Extraction run = Extract(ArchiveW(c.archive), out.path());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(Contents(out.Child(L"first.txt")), "first entry\n");
    EXPECT_EQ(Contents(out.Child(L"last.txt")), "last entry\n");
    EXPECT_FALSE(PathExists(out.Child(L"middle.txt")));
    EXPECT_NE(run.log.find(std::string("UnZipSomeFileEX damaged entry deleted (") + c.reason + "): middle.txt"),
              std::string::npos)
        << run.log;
  }

  // Here the directory listing itself is broken. The entry before the bad record is still
  // extracted, and the result is 0.
  WinTempDir out;
  const Extraction run = Extract(ArchiveW("bad_central_record.zip"), out.path());
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(Contents(out.Child(L"first.txt")), "first entry\n");
  EXPECT_NE(run.log.find("UnZipSomeFileEX central directory damaged at entry 1"), std::string::npos) << run.log;
}

// An entry that cannot be decoded at all (a method we do not have, a password
// other than the empty one, a local header that contradicts the directory) is
// refused before its file is created: a file already there keeps its bytes, no
// empty file appears, and the package counts as incomplete.
TEST(UnZipSomeFileEXTest, EntriesRefusedUpFrontLeaveTheirFileAlone) {
  // follower is null where no later entry is checked.
  struct Case {
    const char* archive;
    const wchar_t* entry;
    const char* log;
    const wchar_t* follower;  // extracted after the refused entry
  };
  const Case cases[] = {
      {"unsupported.zip", L"bzip2.txt", "UnZipSomeFileEX skip entry (unsupported method): bzip2.txt", L"after.txt"},
      {"secret.zip", L"readme.txt", "UnZipSomeFileEX skip entry (wrong password): readme.txt", nullptr},
      {"bad_local_signature.zip", L"middle.txt", "UnZipSomeFileEX skip entry (bad local header): middle.txt",
       L"last.txt"},
      {"local_method_mismatch.zip", L"middle.txt", "UnZipSomeFileEX skip entry (bad local header): middle.txt",
       L"last.txt"},
      {"local_crc_mismatch.zip", L"middle.txt", "UnZipSomeFileEX skip entry (bad local header): middle.txt",
       L"last.txt"},
      {"size_beyond_file.zip", L"middle.txt", "UnZipSomeFileEX skip entry (corrupt data): middle.txt", L"last.txt"},
  };
  for (const auto& c : cases) {
    // Both starting states are needed: an existing file shows that old bytes survive, an empty
    // folder shows that no new file is left behind.
    for (const bool fileThere : {false, true}) {
      SCOPED_TRACE(std::string(c.archive) + (fileThere ? ", over an existing file" : ", into an empty folder"));
      WinTempDir out;
      if (fileThere) {
        ASSERT_TRUE(WriteWholeFile(out.Child(c.entry), "installed before"));
      }
      const Extraction run = Extract(ArchiveW(c.archive), out.path());
      EXPECT_EQ(run.result, 0);
      // Contents gives "<missing>" for an absent file and an empty string for an empty one, so a
      // file created and then left without data would fail this check.
      EXPECT_EQ(Contents(out.Child(c.entry)), fileThere ? "installed before" : "<missing>");
      EXPECT_NE(run.log.find(c.log), std::string::npos) << run.log;
      if (c.follower) {
        EXPECT_NE(Contents(out.Child(c.follower)), "<missing>");
      }
    }
  }
}

// An archive that opens but holds no entries is a success with nothing logged, unlike the
// unreadable ones above.
TEST(UnZipSomeFileEXTest, ArchiveWithoutEntries) {
  WinTempDir out;
  const Extraction run = Extract(ArchiveW("empty.zip"), out.path());
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.log, "");
}

}  // namespace
