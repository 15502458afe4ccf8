// The publisher's ZIP writer: archives the installer's reader takes
// (zip_archive.h, zip_entry_decoder.h), the same bytes for the same entries
// in the same order. Not linked into the installer.
//
// Every entry is made on MS-DOS (attributes 0x10 for a folder, 0x20 for a
// file) at one fixed time, without extra field or comment; the UTF-8 flag is
// set on names that are not ASCII. CRC and sizes are in the local header,
// filled in once the data is written (no data descriptor). Files are
// DEFLATEd at level 9, or stored when that is not smaller. No ZIP64, which
// the reader refuses: an entry or an archive that would need it is refused.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zip/zip_records.h"

namespace zip {

// Where the archive goes: a file the writer goes back into.
class ZipOutput {
 public:
  virtual ~ZipOutput() = default;
  virtual bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
};

// A file's bytes, read a second time when DEFLATE does not pay: the stored
// bytes then cover the DEFLATE ones, which stop before they reach as many.
class ZipInput {
 public:
  virtual ~ZipInput() = default;
  // Up to size bytes; got 0 at the end. False for a read error.
  virtual bool Read(void* buffer, std::size_t size, std::size_t& got) = 0;
  virtual bool Rewind() = 0;
};

enum class WriteStatus {
  kOk,
  kBadName,         // EntryNameProblem (zip_name_check.h) says why
  kTooLarge,        // the entry or the archive would reach the limit (4 GiB)
  kTooManyEntries,  // more than the classic end record counts
  kInputChanged,    // the file did not hold the bytes announced
  kReadError,
  kWriteError,
  kDeflateError,
};

// Short English text for error lines.
const char* WriteStatusText(WriteStatus status);

// Every size and offset stays below this: all ones means "in the ZIP64
// record" to readers, and the installer's reader refuses ZIP64.
inline constexpr std::uint64_t kZip32Limit = 0xffffffff;
inline constexpr std::size_t kMaxEntries = 0xfffe;

// The one entry time: 2026-01-02 03:04:06, as MS-DOS date and time.
inline constexpr std::uint16_t kEntryDosDate = ((2026 - 1980) << 9) | (1 << 5) | 2;
inline constexpr std::uint16_t kEntryDosTime = (3 << 11) | (4 << 5) | (6 / 2);

class ZipWriter {
 public:
  // limit: every entry and the whole archive stay below it (tests pass a small one).
  explicit ZipWriter(ZipOutput& output, std::uint64_t limit = kZip32Limit);
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // name ends with "/".
  WriteStatus AddFolder(std::string_view name);
  // size: the bytes input holds, known before they are read.
  WriteStatus AddFile(std::string_view name, std::uint64_t size, ZipInput& input);
  // The central directory and the end record; nothing may be added after.
  WriteStatus Finish();
  // The archive's size so far (all of it after Finish).
  std::uint64_t Size() const { return offset_; }

 private:
  struct Written {
    std::uint32_t crc = 0;
    std::uint64_t size = 0;        // bytes read
    std::uint64_t compressed = 0;  // bytes written
  };
  WriteStatus Begin(std::string_view name, std::uint64_t size, CentralRecord& entry);
  WriteStatus WriteLocalHeader(const CentralRecord& entry);
  WriteStatus Deflate(ZipInput& input, std::uint64_t dataOffset, std::uint64_t size, Written& written,
                      bool& paid);
  WriteStatus Store(ZipInput& input, std::uint64_t dataOffset, std::uint64_t size, Written& written);
  WriteStatus Write(std::uint64_t offset, const void* data, std::size_t size);

  struct DeflateEnd {
    void operator()(z_stream* stream) const;
  };

  ZipOutput& output_;
  std::uint64_t limit_;
  std::uint64_t offset_ = 0;
  std::vector<CentralRecord> entries_;  // what the central directory will say
  // Raw DEFLATE at level 9 with zlib's default window and memory, so the
  // same input gives the same bytes; on the heap, as zlib points back to it.
  std::unique_ptr<z_stream, DeflateEnd> deflater_;
  bool deflaterReady_ = false;
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> deflated_;
};

}  // namespace zip
