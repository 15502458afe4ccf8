/*
 * Serves archive reads from a file handle it owns, within the size taken at construction.
 * position_ mirrors the handle's file pointer from one read to the next, so nothing else may move
 * that pointer.
 */
#include "zip/zip_win_file_source.h"

#include <algorithm>

namespace zip {

WinFileZipSource::WinFileZipSource(sys::UniqueHandle file) : file_(std::move(file)) {
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file_.get(), &size) && size.QuadPart > 0) size_ = static_cast<std::uint64_t>(size.QuadPart);
}

ReadStatus WinFileZipSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  if (offset > size_ || size > size_ - offset) return ReadStatus::kEndOfData;
  // Entries are read front to back, so most reads continue where the last ended.
  if (!positionKnown_ || position_ != offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    positionKnown_ = ::SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN) != FALSE;
    if (!positionKnown_) return ReadStatus::kIoError;
    position_ = offset;
  }
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
    // ReadFile takes a 32-bit count, so large requests go in pieces of at most 1 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file_.get(), out, want, &got, nullptr)) {
      // The file pointer is uncertain after a failure, so the next read must seek.
      positionKnown_ = false;
      return ReadStatus::kIoError;
    }
    if (got == 0) return ReadStatus::kEndOfData;  // the file shrank under us
    out += got;
    size -= got;
    position_ += got;
  }
  return ReadStatus::kOk;
}

}  // namespace zip
