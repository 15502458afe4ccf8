#include "kit/win/picture_cache.h"

#include "kit/attributes.h"

namespace kit {

const DecodedPicture* PictureCache::Get(const std::wstring& file) {
  const std::wstring key = attr::NormalizeSkinPath(file);
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second.get();
  std::unique_ptr<DecodedPicture> picture;
  if (skin_ != nullptr) {
    if (const auto bytes = skin_->Read(key)) {
      if (auto decoded = DecodePicture(bytes->data(), bytes->size()))
        picture = std::make_unique<DecodedPicture>(std::move(*decoded));
    }
  }
  return pictures_.emplace(key, std::move(picture)).first->second.get();
}

}  // namespace kit
