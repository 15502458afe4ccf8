// Putting an unpacked package in place without ever leaving a half-old,
// half-new client: the package is unpacked into a stage beside the live
// files, and only then is each staged file moved into place, the file it
// replaces first moved aside into a backup folder. When a move fails, every
// file already moved is put back. All moves are renames on one volume.
//
// The decisions live here, over a small file interface; the Windows layer
// implements it with link-safe renames.
#pragma once

#include <string>
#include <vector>

namespace app {

// The stage and the backup folder inside the install directory. The names
// cannot be a client's own files: the package never carries them, and a run
// that died leaves them for the next run to remove.
inline constexpr wchar_t kStageFolder[] = L"~lanqi_setup_stage";
inline constexpr wchar_t kBackupFolder[] = L"~lanqi_setup_backup";

class SwapFiles {
 public:
  virtual ~SwapFiles() = default;
  virtual bool Exists(const std::wstring& path) = 0;
  // Renames a file; fails when to exists.
  virtual bool Move(const std::wstring& from, const std::wstring& to) = 0;
  // Makes the folder and its missing parents.
  virtual bool MakeFolders(const std::wstring& path) = 0;
};

struct SwapPlaces {
  std::wstring installDir;  // no trailing backslash
  std::wstring stageDir;
  std::wstring backupDir;
};

SwapPlaces SwapPlacesFor(const std::wstring& installDir);

struct SwapOutcome {
  bool swapped = false;
  std::wstring failedAt;                // the file whose move failed (full path)
  std::size_t moved = 0;                // files in place before the failure
  // Live paths a roll-back could not put back: their old files are still in
  // the backup folder, which must then stay.
  std::vector<std::wstring> notRestored;
};

// Moves each staged file (paths relative to the stage, "bin\lanqi.exe") into
// place. Live files the package does not carry stay as they are. On a
// failure every file moved so far goes back to the stage and every old file
// back from the backup, in reverse order.
SwapOutcome SwapIntoPlace(SwapFiles& files, const SwapPlaces& places, const std::vector<std::wstring>& stagedFiles);

}  // namespace app
