// The ZIP code's interfaces over the tool's files: what the writer reads
// and writes, and what the installer's reader reads the package from.
#pragma once

#include "tools/publish/host_files.h"
#include "zip/zip_source.h"
#include "zip/zip_writer.h"

namespace publish {

class FileZipInput final : public zip::ZipInput {
 public:
  explicit FileZipInput(InputFile& file) : file_(file) {}
  bool Read(void* buffer, std::size_t size, std::size_t& got) override { return file_.Read(buffer, size, got); }
  bool Rewind() override { return file_.Rewind(); }

 private:
  InputFile& file_;
};

class FileZipOutput final : public zip::ZipOutput {
 public:
  explicit FileZipOutput(OutputFile& file) : file_(file) {}
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    return file_.WriteAt(offset, data, size);
  }

 private:
  OutputFile& file_;
};

class FileZipSource final : public zip::ZipSource {
 public:
  explicit FileZipSource(InputFile& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }
  zip::ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  InputFile& file_;
};

}  // namespace publish
