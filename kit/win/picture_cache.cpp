#include "kit/win/picture_cache.h"

#include <vector>

namespace kit {

const DecodedPicture* PictureCache::Get(const std::wstring& file) {
  const std::wstring key = NormalizeArchivePath(file);
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second.get();
  std::unique_ptr<DecodedPicture> picture;
  std::vector<std::uint8_t> bytes;
  if (archive_ != nullptr && archive_->Read(key, bytes)) {
    if (auto decoded = DecodePicture(bytes.data(), bytes.size()))
      picture = std::make_unique<DecodedPicture>(std::move(*decoded));
  }
  return pictures_.emplace(key, std::move(picture)).first->second.get();
}

}  // namespace kit
