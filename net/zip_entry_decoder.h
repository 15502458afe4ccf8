// Decodes one entry's data: cross-checks the local header against the central
// record, decrypts with the empty password when the entry is encrypted, copies
// or inflates in 16 KiB chunks into a sink, and checks size and CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/zip_inflate_stream.h"
#include "net/zip_records.h"
#include "net/zip_source.h"

namespace zip {

constexpr std::size_t kChunkSize = 16384;

// Receives the decoded bytes of one entry as they come.
class ZipSink {
 public:
  virtual ~ZipSink() = default;
  // False stops the entry with EntryStatus::kWriteError.
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

enum class EntryStatus {
  kOk,
  // Expected refusals: the archive itself is sound.
  kUnsupportedMethod,
  kWrongPassword,  // encrypted with a password other than the empty one
  // Damage: what was written must not be used.
  kBadLocalHeader,
  kCorruptData,  // bad DEFLATE stream, wrong size, data beyond the file
  kCrcMismatch,
  kReadError,
  kWriteError,
};

// True for the statuses that mean the data written for the entry is unusable.
bool IsDamaged(EntryStatus status);
// Short English text for log lines.
const char* EntryStatusText(EntryStatus status);

class ZipEntryDecoder {
 public:
  explicit ZipEntryDecoder(ZipSource& source);
  ZipEntryDecoder(const ZipEntryDecoder&) = delete;
  ZipEntryDecoder& operator=(const ZipEntryDecoder&) = delete;

  EntryStatus Decode(const CentralRecord& entry, ZipSink& sink);

 private:
  struct Cursor;
  EntryStatus LocateData(const CentralRecord& entry, std::uint64_t& dataOffset);
  EntryStatus Copy(Cursor& cursor, ZipSink& sink);
  EntryStatus Inflate(Cursor& cursor, ZipSink& sink);
  EntryStatus ReadChunk(Cursor& cursor, std::size_t& got);
  EntryStatus Emit(Cursor& cursor, const std::uint8_t* data, std::size_t size, ZipSink& sink);

  ZipSource& source_;
  InflateStream inflater_;
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> output_;  // one buffer for the whole archive
};

}  // namespace zip
