#include "kit/skin.h"

namespace kit {

Skin::Skin() : files_(std::make_unique<MapSkinSource>()) {}

Skin::Skin(std::unique_ptr<SkinSource> files) : files_(files ? std::move(files) : std::make_unique<MapSkinSource>()) {
  // A skin without a table simply has no texts.
  strings_.Load(*files_, L"string_bundle.xml", nullptr);
}

}  // namespace kit
