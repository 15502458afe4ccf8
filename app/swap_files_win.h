// The swap's file operations on Windows: renames on one volume that never
// replace a file and never fall back to copying.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

  // The error of the first move or folder that failed (0 when none did): the
  // roll-back's own calls come after it.
  std::uint32_t firstError = 0;

 private:
  bool Failed();
};

// Every file below stageDir, relative to it ("bin\lanqi.exe"), in a stable
// order. Links are not entered, nor listed: the swap moves real files only.
// Entries named like the stage or the backup are left out.
std::vector<std::wstring> ListStagedFiles(const std::wstring& stageDir);

}  // namespace app
