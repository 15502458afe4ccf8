/*
 * Serves file bytes from memory or from a folder. Both sources normalize the path before using it,
 * so two spellings that normalize alike reach the same file.
 */
#include "kit/skin_source.h"

#include <filesystem>
#include <fstream>
#include <iterator>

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

std::optional<std::string> FolderSkinSource::Read(const std::wstring& path) {
  const std::wstring relative = attr::NormalizeSkinPath(path);
  // Paths that climb out of the folder are not ours to read.
  for (const auto& part : std::filesystem::path(relative)) {
    if (part == L"..") return std::nullopt;
  }
  std::ifstream in(std::filesystem::path(folder_) / relative, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file comes back as an empty string; nullopt is left for a path that was refused or
  // could not be opened.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kit
