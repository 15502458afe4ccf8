// Decodes one entry's data: cross-checks the local header against the central
// record, decrypts with the empty password when the entry is encrypted, copies
// or inflates in 16 KiB chunks into a sink, and checks size and CRC-32.
// Start and Finish split the work so that a caller learns of every refusal that
// can be known up front before it creates the entry's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "zip/zip_crypto.h"
#include "zip/zip_inflate_stream.h"
#include "zip/zip_records.h"
#include "zip/zip_source.h"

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
  kUnsupportedMethod,
  kWrongPassword,  // encrypted with a password other than the empty one
  kBadLocalHeader,
  kCorruptData,  // bad DEFLATE stream, wrong size, data beyond the file
  kCrcMismatch,
  kReadError,
  kWriteError,
};

// Short English text for log lines.
const char* EntryStatusText(EntryStatus status);

class ZipEntryDecoder {
 public:
  explicit ZipEntryDecoder(ZipSource& source);
  ZipEntryDecoder(const ZipEntryDecoder&) = delete;
  ZipEntryDecoder& operator=(const ZipEntryDecoder&) = delete;

  // Checks the local header, the method and the password check byte, and
  // positions at the entry's data. Nothing is handed to a sink yet.
  EntryStatus Start(const CentralRecord& entry);
  // Decodes the data of the entry started last into sink; kReadError when no
  // entry was started.
  EntryStatus Finish(ZipSink& sink);
  // Start, then Finish.
  EntryStatus Decode(const CentralRecord& entry, ZipSink& sink);

 private:
  struct Cursor {
    std::uint64_t offset = 0;     // next compressed byte in the archive
    std::uint64_t remaining = 0;  // compressed bytes not read yet
    std::uint64_t expected = 0;   // declared uncompressed size
    std::uint64_t produced = 0;
    std::uint32_t crc = 0;
    std::uint32_t expectedCrc = 0;
    std::uint16_t method = 0;
    std::optional<TraditionalDecryptor> decryptor;
  };
  EntryStatus LocateData(const CentralRecord& entry, std::uint64_t& dataOffset);
  EntryStatus Copy(Cursor& cursor, ZipSink& sink);
  EntryStatus Inflate(Cursor& cursor, ZipSink& sink);
  EntryStatus ReadChunk(Cursor& cursor, std::size_t& got);
  EntryStatus Emit(Cursor& cursor, const std::uint8_t* data, std::size_t size, ZipSink& sink);

  ZipSource& source_;
  InflateStream inflater_;
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> output_;  // one buffer for the whole archive
  std::optional<Cursor> started_;
};

}  // namespace zip
