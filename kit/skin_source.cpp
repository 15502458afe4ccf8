#include "kit/skin_source.h"

#include "kit/attributes.h"

namespace kit {

void MapSkinSource::Add(const std::wstring& path, std::string bytes) {
  files_[attr::NormalizeSkinPath(path)] = std::move(bytes);
}

std::optional<std::string> MapSkinSource::Read(const std::wstring& path) {
  const auto it = files_.find(attr::NormalizeSkinPath(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kit
