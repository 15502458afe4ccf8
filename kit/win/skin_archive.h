// The skin archive: a ZIP block in memory (a resource of the executable, or a
// test's file). Its directory is read once; an entry is inflated when a window
// asks for it. Reading keeps no state, so windows on several threads share it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/skin.h"
#include "kit/skin_source.h"
#include "kit/win/skin_resource.h"
#include "zip/zip_records.h"
#include "zip/zip_source.h"

namespace kit {

class SkinArchive final : public SkinSource {
 public:
  // The block must outlive the archive (a resource stays mapped for the
  // life of its module).
  SkinArchive(const void* data, std::size_t size);

  // False when the block is no readable ZIP archive.
  bool IsOpen() const { return open_; }
  // Bytes of the entry at path ('\' or '/' separators); nothing when there is
  // no such entry or it does not decode whole.
  std::optional<std::string> Read(const std::wstring& path) override;
  bool Contains(const std::wstring& path) const;

 private:
  zip::MemoryZipSource source_;
  std::map<std::wstring, zip::CentralRecord> entries_;
  bool open_ = false;
};

// The resource that holds the skin archive (kit/win/skin_resource.h).
#define LANQI_WIDE_NAME_(name) L## #name
#define LANQI_WIDE_NAME(name) LANQI_WIDE_NAME_(name)
inline constexpr wchar_t kSkinResourceType[] = LANQI_WIDE_NAME(LANQI_SKIN_RESOURCE_TYPE);
inline constexpr int kSkinResourceId = LANQI_SKIN_RESOURCE_ID;

// The skin of module's archive resource; a skin without files when the
// resource is missing or holds no archive.
Skin LoadSkin(HMODULE module);

}  // namespace kit
