// The swap's file operations on Windows: renames on one volume that never
// replace a file and never fall back to copying.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/staged_swap.h"
#include "sys/pinned_path_rule.h"

namespace app {

// Every folder from the install directory down to a moved file is opened
// without following a link and held while the file moves (sys/pinned_path.h):
// an installation folder the person made earlier may hold a junction planted
// before it was protected, and an elevated move must never go through one.
class WindowsSwapFiles final : public SwapFiles {
 public:
  explicit WindowsSwapFiles(std::wstring installDir) : installDir_(std::move(installDir)) {}
  bool Exists(const std::wstring& path) override;
  bool Move(const std::wstring& from, const std::wstring& to) override;
  bool MakeFolders(const std::wstring& path) override;

  // The error of the first move or folder that failed (0 when none did): the
  // roll-back's own calls come after it.
  std::uint32_t firstError = 0;

 private:
  bool Failed();
  bool Refused(sys::PinVerdict verdict);

  std::wstring installDir_;
};

// Every file below stageDir, relative to it ("bin\lanqi.exe"), in a stable
// order. Links are not entered, nor listed: the swap moves real files only.
// Entries named like the stage or the backup are left out.
std::vector<std::wstring> ListStagedFiles(const std::wstring& stageDir);

}  // namespace app
