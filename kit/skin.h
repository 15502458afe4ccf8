// The skin the windows of a process are built from: its files and its string
// table ("string_bundle.xml"), read once when the skin is made and then
// handed to every window. Windows on several threads share it: the table is
// only read after construction, and reading a file keeps no state in the
// sources the kit has (archive, map, folder). Decoded pictures stay with each
// window, at its own scale.
#pragma once

#include <memory>

#include "kit/skin_source.h"
#include "kit/string_table.h"

namespace kit {

class Skin {
 public:
  // No files: windows built from it stay empty.
  Skin();
  explicit Skin(std::unique_ptr<SkinSource> files);
  Skin(Skin&&) noexcept = default;
  Skin& operator=(Skin&&) noexcept = default;

  SkinSource& Files() const { return *files_; }
  const StringTable& Strings() const { return strings_; }

 private:
  std::unique_ptr<SkinSource> files_;
  StringTable strings_;
};

}  // namespace kit
