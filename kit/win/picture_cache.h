// The decoded pictures of one window's skin, each decoded on first use.
// A missing or undecodable file is remembered as such and not tried again.
// Above 100 % it also keeps the parts of pictures resampled to the sizes
// they were last drawn at.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "kit/geometry.h"
#include "kit/scale.h"
#include "kit/skin_source.h"
#include "kit/win/picture_decoder.h"

namespace kit {

class PictureCache {
 public:
  explicit PictureCache(SkinSource* skin = nullptr) : skin_(skin) {}
  void SetSkin(SkinSource* skin) {
    skin_ = skin;
    pictures_.clear();
    resampled_.clear();
    resampledOrder_.clear();
  }
  // Null when the file is missing or no picture.
  const DecodedPicture* Get(const std::wstring& file);

  struct ForScale {
    const DecodedPicture* picture = nullptr;  // null: missing
    int factor = 1;                           // pixels of the file per layout unit
  };
  // The file to draw at scale: its @2x twin where the scale wants one and the
  // skin has it, otherwise the file itself.
  ForScale GetForScale(const std::wstring& file, const Scale& scale);

  // part of picture resampled smoothly to size; null when it cannot be made.
  const DecodedPicture* Resampled(const DecodedPicture& picture, const Rect& part, Size size);

 private:
  using ResampledKey = std::tuple<const DecodedPicture*, int, int, int, int, int, int>;

  SkinSource* skin_;
  std::map<std::wstring, std::unique_ptr<DecodedPicture>> pictures_;
  std::map<ResampledKey, std::unique_ptr<DecodedPicture>> resampled_;
  std::deque<ResampledKey> resampledOrder_;  // oldest first, for the bound
};

}  // namespace kit
