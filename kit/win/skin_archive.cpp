#include "kit/win/skin_archive.h"

#include "net/zip_archive.h"
#include "net/zip_entry_decoder.h"
#include "net/zip_names.h"

namespace kit {
namespace {

class VectorSink final : public zip::ZipSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    out_.insert(out_.end(), data, data + size);
    return true;
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

std::wstring NormalizeArchivePath(std::wstring_view path) {
  std::wstring out(path);
  for (wchar_t& c : out) {
    if (c == L'\\') c = L'/';
  }
  for (;;) {
    if (out.rfind(L"./", 0) == 0) {
      out.erase(0, 2);
    } else if (!out.empty() && out.front() == L'/') {
      out.erase(0, 1);
    } else {
      return out;
    }
  }
}

SkinArchive::SkinArchive(const void* data, std::size_t size) : source_(data, size) {
  zip::ZipArchive archive(source_);
  if (data == nullptr || archive.Open() != zip::OpenStatus::kOk) return;
  zip::CentralRecord record;
  for (std::uint32_t i = 0; i < archive.EntryCount(); ++i) {
    if (archive.Next(record) != zip::NextStatus::kOk) return;
    const std::u16string name = zip::DecodeName(record.name);
    if (name.empty() || name.back() == u'/') continue;  // folders
    entries_[NormalizeArchivePath(std::wstring(name.begin(), name.end()))] = record;
  }
  open_ = true;
}

bool SkinArchive::Contains(std::wstring_view path) const {
  return entries_.find(NormalizeArchivePath(path)) != entries_.end();
}

bool SkinArchive::Read(std::wstring_view path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const auto it = entries_.find(NormalizeArchivePath(path));
  if (it == entries_.end()) return false;
  bytes.reserve(it->second.uncompressedSize);
  VectorSink sink(bytes);
  zip::ZipEntryDecoder decoder(source_);
  if (decoder.Decode(it->second, sink) != zip::EntryStatus::kOk) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace kit
