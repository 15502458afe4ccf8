// The package file as a ZIP source: one handle, explicit seeks.
#pragma once

#include "zip/zip_source.h"
#include "sys/handles.h"

namespace zip {

class WinFileZipSource final : public ZipSource {
 public:
  // Takes a handle opened for reading.
  explicit WinFileZipSource(sys::UniqueHandle file);

  std::uint64_t Size() const override { return size_; }
  ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  sys::UniqueHandle file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  bool positionKnown_ = true;
};

}  // namespace zip
