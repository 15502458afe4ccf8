/*
 * Locates the central directory through the end record and then hands out its records one by one.
 * Open must succeed first: it reads the tail of the file, turns away ZIP64 and multi-volume
 * archives, and sets the range that Next walks. Next checks each record against that range before
 * it moves on, so a record is never read past the directory's end. Record lengths vary, so one bad
 * record makes the position of the following ones unknown.
 */
#include "zip/zip_archive.h"

#include <algorithm>
#include <vector>

namespace zip {

namespace {

// A classic field with all bits set says that the real value is kept in a ZIP64 record.
constexpr std::uint16_t kSaturated16 = 0xffff;
constexpr std::uint32_t kSaturated32 = 0xffffffff;

struct EndRecord {
  std::uint64_t offset = 0;  // where the record starts
  std::uint16_t diskNumber = 0;
  std::uint16_t directoryDisk = 0;
  std::uint16_t entriesOnDisk = 0;
  std::uint16_t entries = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t directoryOffset = 0;
};

// The end record closest to the end of the file whose comment fits in it.
bool FindEndRecord(ZipSource& source, EndRecord& end, bool& ioError) {
  const std::uint64_t size = source.Size();
  if (size < kEndRecordSize) return false;
  // The comment length is a 16-bit field, so the record cannot start further back than this
  // window.
  const std::uint64_t window = std::min<std::uint64_t>(size, kEndRecordSize + kMaxCommentSize);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(window));
  const std::uint64_t tailStart = size - window;
  const ReadStatus status = source.ReadAt(tailStart, tail.data(), tail.size());
  if (status != ReadStatus::kOk) {
    ioError = status == ReadStatus::kIoError;
    return false;
  }
  // Starts at the last position where a whole record fits and goes down to 0. With a 100-byte tail
  // and the 22-byte record, pos runs from 78 to 0; the decrement inside the condition lets the
  // unsigned index end there without wrapping.
  for (std::size_t pos = tail.size() - kEndRecordSize + 1; pos-- > 0;) {
    const std::uint8_t* p = tail.data() + pos;
    if (Le32(p) != kEndRecordSignature) continue;
    const std::size_t commentSize = Le16(p + 20);
    // The signature bytes may also occur inside a comment or other data; a comment length that
    // runs past the end of the file rules such a match out. Bytes left over after the comment are
    // accepted.
    if (commentSize > tail.size() - pos - kEndRecordSize) continue;
    end.offset = tailStart + pos;
    end.diskNumber = Le16(p + 4);
    end.directoryDisk = Le16(p + 6);
    end.entriesOnDisk = Le16(p + 8);
    end.entries = Le16(p + 10);
    end.directorySize = Le32(p + 12);
    end.directoryOffset = Le32(p + 16);
    return true;
  }
  return false;
}

// A ZIP64 end locator sits right before the classic end record.
bool HasZip64Locator(ZipSource& source, const EndRecord& end) {
  // Keeps the subtraction below from wrapping when the file is too short to hold a locator.
  if (end.offset < kZip64LocatorSize) return false;
  std::uint8_t locator[kZip64LocatorSize];
  if (source.ReadAt(end.offset - kZip64LocatorSize, locator, sizeof(locator)) != ReadStatus::kOk) return false;
  return Le32(locator) == kZip64LocatorSignature;
}

}  // namespace

OpenStatus ZipArchive::Open() {
  EndRecord end;
  bool ioError = false;
  if (!FindEndRecord(source_, end, ioError)) return ioError ? OpenStatus::kReadError : OpenStatus::kNoEndRecord;
  if (HasZip64Locator(source_, end) || end.entries == kSaturated16 || end.entriesOnDisk == kSaturated16 ||
      end.directorySize == kSaturated32 || end.directoryOffset == kSaturated32) {
    return OpenStatus::kZip64;
  }
  if (end.diskNumber != 0 || end.directoryDisk != 0 || end.entriesOnDisk != end.entries) {
    return OpenStatus::kMultiVolume;
  }
  // Added in 64 bits, because two 32-bit values near their limit would wrap and pass the check
  // below.
  const std::uint64_t directoryEnd = std::uint64_t{end.directoryOffset} + end.directorySize;
  // Every record needs at least its 46-byte fixed part, so 3 entries in a directory of 100 bytes
  // are refused (138 needed).
  if (directoryEnd > end.offset || std::uint64_t{end.entries} * kCentralHeaderSize > end.directorySize) {
    return OpenStatus::kBadCentralDirectory;
  }
  // Set only after all checks, so if the first Open fails the count stays 0 and Next reports kEnd.
  count_ = end.entries;
  index_ = 0;
  next_ = end.directoryOffset;
  directoryEnd_ = directoryEnd;
  return OpenStatus::kOk;
}

NextStatus ZipArchive::Next(CentralRecord& record) {
  if (index_ >= count_) return NextStatus::kEnd;
  std::uint8_t header[kCentralHeaderSize];
  // next_ never passes directoryEnd_, since it moves only by sizes checked against the rest; the
  // subtraction cannot wrap.
  if (kCentralHeaderSize > directoryEnd_ - next_) return NextStatus::kCorrupt;
  ReadStatus status = source_.ReadAt(next_, header, sizeof(header));
  if (status != ReadStatus::kOk) return status == ReadStatus::kIoError ? NextStatus::kReadError : NextStatus::kCorrupt;
  if (Le32(header) != kCentralHeaderSignature) return NextStatus::kCorrupt;

  const std::size_t nameSize = Le16(header + 28);
  const std::size_t extraSize = Le16(header + 30);
  const std::size_t commentSize = Le16(header + 32);
  const std::uint64_t recordSize = kCentralHeaderSize + nameSize + extraSize + commentSize;
  if (recordSize > directoryEnd_ - next_) return NextStatus::kCorrupt;

  record.versionMadeBy = Le16(header + 4);
  record.flags = Le16(header + 8);
  record.method = Le16(header + 10);
  record.dosTime = Le16(header + 12);
  record.dosDate = Le16(header + 14);
  record.crc32 = Le32(header + 16);
  record.compressedSize = Le32(header + 20);
  record.uncompressedSize = Le32(header + 24);
  record.externalAttributes = Le32(header + 38);
  record.localHeaderOffset = Le32(header + 42);
  record.name.resize(nameSize);
  record.extra.resize(extraSize);
  status = source_.ReadAt(next_ + kCentralHeaderSize, record.name.data(), nameSize);
  if (status == ReadStatus::kOk) status = source_.ReadAt(next_ + kCentralHeaderSize + nameSize, record.extra.data(), extraSize);
  if (status != ReadStatus::kOk) return status == ReadStatus::kIoError ? NextStatus::kReadError : NextStatus::kCorrupt;

  // Moves only after the whole record was read. After a failure the position is unchanged, though
  // record may already be partly overwritten.
  next_ += recordSize;
  ++index_;
  return NextStatus::kOk;
}

}  // namespace zip
