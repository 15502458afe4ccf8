// The skin archive: a ZIP block in memory (the "ZIPRES" resource of the
// executable, or a test's file). Its directory is read once; an entry is
// inflated when a window asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/zip_records.h"
#include "net/zip_source.h"

namespace kit {

class SkinArchive {
 public:
  // The block must outlive the archive (a resource stays mapped for the
  // life of its module).
  SkinArchive(const void* data, std::size_t size);
  SkinArchive(const SkinArchive&) = delete;
  SkinArchive& operator=(const SkinArchive&) = delete;

  // False when the block is no readable ZIP archive.
  bool IsOpen() const { return open_; }
  // Bytes of the entry at path ('\' or '/' separators); false when there is
  // no such entry or it does not decode whole.
  bool Read(std::wstring_view path, std::vector<std::uint8_t>& bytes);
  bool Contains(std::wstring_view path) const;

 private:
  zip::MemoryZipSource source_;
  std::map<std::wstring, zip::CentralRecord, std::less<>> entries_;
  bool open_ = false;
};

// Skin paths as the archive stores them: '/' separators, no leading "./" or '/'.
std::wstring NormalizeArchivePath(std::wstring_view path);

}  // namespace kit
