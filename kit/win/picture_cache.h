// The decoded pictures of one window's skin, each decoded on first use.
// A missing or undecodable file is remembered as such and not tried again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/skin_source.h"
#include "kit/win/picture_decoder.h"

namespace kit {

class PictureCache {
 public:
  explicit PictureCache(SkinSource* skin = nullptr) : skin_(skin) {}
  void SetSkin(SkinSource* skin) {
    skin_ = skin;
    pictures_.clear();
  }
  // Null when the file is missing or no picture.
  const DecodedPicture* Get(const std::wstring& file);

 private:
  SkinSource* skin_;
  std::map<std::wstring, std::unique_ptr<DecodedPicture>> pictures_;
};

}  // namespace kit
