// FolderSkinSource on its own: the file streams and paths it reads with
// bring the C++ library's locales and streams (about 0.8 MB), which only the
// tests and tools that read a skin folder link.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/attributes.h"
#include "kit/skin_source.h"

namespace kit {

std::optional<std::string> FolderSkinSource::Read(const std::wstring& path) {
  const std::wstring relative = attr::NormalizeSkinPath(path);
  // Paths that climb out of the folder are not ours to read.
  for (const auto& part : std::filesystem::path(relative)) {
    if (part == L"..") return std::nullopt;
  }
  std::ifstream in(std::filesystem::path(folder_) / relative, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kit
