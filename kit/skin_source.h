// Where layout files and pictures come from: on Windows the skin archive of
// the resource, in tests a map or a folder. Paths use '/' separators (see
// attr::NormalizeSkinPath) and are relative to the skin's root.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kit {

class SkinSource {
 public:
  virtual ~SkinSource() = default;
  // The file's bytes, or nothing when it is not there.
  virtual std::optional<std::string> Read(const std::wstring& path) = 0;
};

// Files held in memory.
class MapSkinSource : public SkinSource {
 public:
  void Add(const std::wstring& path, std::string bytes);
  std::optional<std::string> Read(const std::wstring& path) override;

 private:
  std::map<std::wstring, std::string> files_;
};

// Files of a folder on disk.
class FolderSkinSource : public SkinSource {
 public:
  explicit FolderSkinSource(std::wstring folder) : folder_(std::move(folder)) {}
  std::optional<std::string> Read(const std::wstring& path) override;

 private:
  std::wstring folder_;
};

}  // namespace kit
