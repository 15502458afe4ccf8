// Where the ZIP reader takes its bytes from: the package file on disk or a
// block in memory (the skin archive inside the executable's resources).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zip {

enum class ReadStatus {
  kOk,
  kEndOfData,  // the range passes the end of the archive
  kIoError,    // the medium failed
};

class ZipSource {
 public:
  virtual ~ZipSource() = default;
  // Size of the whole archive in bytes.
  virtual std::uint64_t Size() const = 0;
  // Reads exactly size bytes starting at offset.
  virtual ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

// A block the caller keeps alive for as long as the source is used.
class MemoryZipSource final : public ZipSource {
 public:
  MemoryZipSource(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  std::uint64_t Size() const override { return size_; }
  ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace zip
