// The decoded pictures of one window's skin, each decoded on first use.
// A missing or undecodable file is remembered as such and not tried again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/win/picture_decoder.h"
#include "kit/win/skin_archive.h"

namespace kit {

class PictureCache {
 public:
  explicit PictureCache(SkinArchive* archive = nullptr) : archive_(archive) {}
  void SetArchive(SkinArchive* archive) {
    archive_ = archive;
    pictures_.clear();
  }
  // Null when the file is missing or no picture.
  const DecodedPicture* Get(const std::wstring& file);

 private:
  SkinArchive* archive_;
  std::map<std::wstring, std::unique_ptr<DecodedPicture>> pictures_;
};

}  // namespace kit
