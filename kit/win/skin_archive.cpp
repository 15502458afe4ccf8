/*
 * Presents a ZIP block in memory as a source of skin files. The constructor walks the central
 * directory into a map from normalised path to record, and Read later inflates one entry from the
 * same block through a sink that appends to a string. LoadSkin finds the block among a module's
 * resources and wraps it in a Skin.
 */
#include "kit/win/skin_archive.h"

#include "kit/attributes.h"
#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_names.h"

namespace kit {
namespace {

class StringSink final : public zip::ZipSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    out_.append(reinterpret_cast<const char*>(data), size);
    return true;
  }

 private:
  std::string& out_;
};

}  // namespace

SkinArchive::SkinArchive(const void* data, std::size_t size) : source_(data, size) {
  zip::ZipArchive archive(source_);
  // Leaving early, here or in the loop, keeps open_ false, even if some entries were already
  // collected.
  if (data == nullptr || archive.Open() != zip::OpenStatus::kOk) return;
  zip::CentralRecord record;
  for (std::uint32_t i = 0; i < archive.EntryCount(); ++i) {
    if (archive.Next(record) != zip::NextStatus::kOk) return;
    const std::u16string name = zip::DecodeName(record.name);
    if (name.empty() || name.back() == u'/') continue;  // folders
    // Lookups normalise their path the same way, which is what makes them match. If two names
    // normalise alike, the later record replaces the earlier one.
    entries_[attr::NormalizeSkinPath(std::wstring(name.begin(), name.end()))] = record;
  }
  open_ = true;
}

bool SkinArchive::Contains(const std::wstring& path) const {
  return entries_.find(attr::NormalizeSkinPath(path)) != entries_.end();
}

std::optional<std::string> SkinArchive::Read(const std::wstring& path) {
  const auto it = entries_.find(attr::NormalizeSkinPath(path));
  if (it == entries_.end()) return std::nullopt;
  std::string bytes;
  bytes.reserve(it->second.uncompressedSize);
  StringSink sink(bytes);
  zip::ZipEntryDecoder decoder(source_);
  // Bytes may already have reached the string when decoding fails; they are dropped, so a caller
  // never gets part of a file.
  if (decoder.Decode(it->second, sink) != zip::EntryStatus::kOk) return std::nullopt;
  return bytes;
}

Skin LoadSkin(HMODULE module) {
  // Resources need no freeing: they stay mapped with their module.
  const HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(kSkinResourceId), kSkinResourceType);
  if (info == nullptr) return Skin();
  const HGLOBAL loaded = ::LoadResource(module, info);
  const DWORD size = ::SizeofResource(module, info);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return Skin();
  auto archive = std::make_unique<SkinArchive>(data, size);
  // An archive that did not open is destroyed here, and the caller gets a skin without files.
  if (!archive->IsOpen()) return Skin();
  return Skin(std::move(archive));
}

}  // namespace kit
