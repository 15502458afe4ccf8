/*
 * Copies requested byte ranges out of the caller's memory block.
 */
#include "zip/zip_source.h"

#include <cstring>

namespace zip {

ReadStatus MemoryZipSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // Subtracting avoids the wrap that offset + size could cause.
  if (offset > size_ || size > size_ - offset) return ReadStatus::kEndOfData;
  if (size != 0) std::memcpy(buffer, data_ + offset, size);
  return ReadStatus::kOk;
}

}  // namespace zip
