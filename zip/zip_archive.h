// The archive as a whole: its end record and the central directory, walked
// once in index order. Entry data is read by ZipEntryDecoder.
#pragma once

#include <cstdint>

#include "zip/zip_records.h"
#include "zip/zip_source.h"

namespace zip {

enum class OpenStatus {
  kOk,
  kReadError,
  kNoEndRecord,         // not a ZIP archive, or cut short
  kMultiVolume,         // spanned or split archives are not read
  kZip64,               // 64-bit records are not read
  kBadCentralDirectory, // the directory does not lie inside the file
};

enum class NextStatus {
  kOk,
  kEnd,      // every entry was returned
  kCorrupt,  // the next record is damaged; the rest cannot be located
  kReadError,
};

class ZipArchive {
 public:
  explicit ZipArchive(ZipSource& source) : source_(source) {}
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  OpenStatus Open();
  std::uint32_t EntryCount() const { return count_; }
  // The next central record in index order.
  NextStatus Next(CentralRecord& record);

 private:
  ZipSource& source_;
  std::uint32_t count_ = 0;
  std::uint32_t index_ = 0;
  std::uint64_t next_ = 0;          // offset of the next central record
  std::uint64_t directoryEnd_ = 0;  // first byte after the directory
};

}  // namespace zip
