// The swap's file operations on Windows: renames on one volume that never
// replace a file and never fall back to copying, and a journal made durable
// before the moves it announces.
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
  bool MoveFolder(const std::wstring& from, const std::wstring& to) override;
  bool MakeFolders(const std::wstring& path) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
  bool RemoveTree(const std::wstring& path) override;
  std::vector<std::wstring> ListFiles(const std::wstring& folder) override;
  bool WriteJournal(const std::wstring& path, const std::wstring& text) override;
  bool ReadJournal(const std::wstring& path, std::wstring& text) override;
  bool DeleteJournal(const std::wstring& path) override;

  // The error of the first move or folder that failed (0 when none did): the
  // roll-back's own calls come after it.
  std::uint32_t firstError = 0;

 private:
  bool MoveEntry(const std::wstring& from, const std::wstring& to, bool folder);
  bool Failed();
  bool Refused(sys::PinVerdict verdict);

  std::wstring installDir_;
};

// Everything below stageDir, relative to it ("bin\lanqi.exe"), in a stable
// order, folders before what they hold. Links are not entered, nor listed:
// the swap moves real files only. Entries named like the stage, the backup
// or the journal are left out.
StagedTree ListStagedTree(const std::wstring& stageDir);

// Settles what a run that died left in installDir (RecoverInterruptedSwap)
// and logs it. False when it kept the stage and backup (old files could not
// be put back, or the journal could not be read or deleted): nothing may be
// installed over them in this run.
bool SettleInterruptedSwap(const std::wstring& installDir);

}  // namespace app
