/*
 * Serves skin pictures from two maps: one holds decoded files by normalised path, the other holds
 * resampled pieces by source picture, part and target size. GetForScale chooses between the plain
 * and the double file and goes through Get, and a picture from there can be passed on to
 * Resampled. The maps own what is returned, so callers hold plain pointers that SetSkin ends.
 */
#include "kit/win/picture_cache.h"

#include <cstring>

#include "kit/attributes.h"
#include "kit/picture_pieces.h"
#include "kit/resample.h"
#include "kit/win/dib.h"

namespace kit {
namespace {

// Enough for every part a window shows at once; a progress bar that grows
// keeps replacing its own oldest widths.
constexpr std::size_t kMaxResampled = 96;

}  // namespace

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
  // A null picture is stored too, even when there was no skin to read from, so that answer stands
  // until SetSkin clears the map.
  return pictures_.emplace(key, std::move(picture)).first->second.get();
}

PictureCache::ForScale PictureCache::GetForScale(const std::wstring& file, const Scale& scale) {
  if (WantsDoublePictures(scale)) {
    if (const DecodedPicture* twice = Get(DoublePictureName(file))) return ForScale{twice, 2};
  }
  return ForScale{Get(file), 1};
}

const DecodedPicture* PictureCache::Resampled(const DecodedPicture& picture, const Rect& part, Size size) {
  // The key holds the picture's address, which stays valid for pictures from Get because SetSkin
  // empties both maps together.
  const ResampledKey key{&picture, part.left, part.top, part.right, part.bottom, size.cx, size.cy};
  auto it = resampled_.find(key);
  if (it != resampled_.end()) return it->second.get();

  DIBSECTION section{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; other bitmaps give a smaller size
  // and have no pixels to read directly.
  if (::GetObjectW(picture.bitmap.get(), sizeof(section), &section) != sizeof(section) ||
      section.dsBm.bmBits == nullptr)
    return nullptr;
  const Rect inside = part.Intersect(Rect{0, 0, picture.width, picture.height});
  const PixelBlock block =
      ResamplePart(static_cast<const std::uint32_t*>(section.dsBm.bmBits), picture.width, inside, size);
  if (block.pixels.empty()) return nullptr;
  void* bits = nullptr;
  auto out = std::make_unique<DecodedPicture>();
  out->bitmap = CreateDib32(block.width, block.height, &bits);
  if (!out->bitmap || bits == nullptr) return nullptr;
  std::memcpy(bits, block.pixels.data(), block.pixels.size() * sizeof(std::uint32_t));
  out->width = block.width;
  out->height = block.height;
  out->opaque = picture.opaque;

  // Eviction follows insertion order, and a hit does not renew an entry. With 96 pieces held, a
  // new one drops the oldest, so a pointer from an earlier call may end here.
  while (resampled_.size() >= kMaxResampled && !resampledOrder_.empty()) {
    resampled_.erase(resampledOrder_.front());
    resampledOrder_.pop_front();
  }
  resampledOrder_.push_back(key);
  return resampled_.emplace(key, std::move(out)).first->second.get();
}

}  // namespace kit
