// The swap's file operations on Windows: renames on one volume that never
// replace a file and never fall back to copying.
#pragma once

#include "app/staged_swap.h"

namespace app {

// The stage and the backup lie inside the install directory, which the
// installer has given an access list only administrators can change, so no
// link can be planted on the way after the check.
class WindowsSwapFiles final : public SwapFiles {
 public:
  bool Exists(const std::wstring& path) override;
  bool Move(const std::wstring& from, const std::wstring& to) override;
  bool MakeFolders(const std::wstring& path) override;
};

}  // namespace app
