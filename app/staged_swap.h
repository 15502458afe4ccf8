// Putting an unpacked package in place without ever leaving a half-old,
// half-new client: the package is unpacked into a stage beside the live
// files, and only then is each staged file moved into place, the file it
// replaces first moved aside into a backup folder; a staged folder that has
// no live counterpart moves in whole, in one rename. A journal beside the
// backup says what the swap set out to do, so that a failed move in this run,
// and a run that died in the middle of the swap, are put back the same way:
// every new file goes back out, every old file comes back. All moves are
// renames on one volume.
//
// The decisions live here, over a small file interface; the Windows layer
// implements it with link-safe renames.
#pragma once

#include <string>
#include <vector>

#include "app/swap_journal.h"

namespace app {

// The stage, the backup folder and the journal inside the install directory.
// The names cannot be a client's own files: the package never carries them.
inline constexpr wchar_t kStageFolder[] = L"~lanqi_setup_stage";
inline constexpr wchar_t kBackupFolder[] = L"~lanqi_setup_backup";
inline constexpr wchar_t kJournalFile[] = L"~lanqi_setup_journal";

class SwapFiles {
 public:
  virtual ~SwapFiles() = default;
  // A file or a folder.
  virtual bool Exists(const std::wstring& path) = 0;
  // Renames a file; fails when to exists.
  virtual bool Move(const std::wstring& from, const std::wstring& to) = 0;
  // Renames a folder with all it holds; fails when to exists.
  virtual bool MoveFolder(const std::wstring& from, const std::wstring& to) = 0;
  // Makes the folder and its missing parents.
  virtual bool MakeFolders(const std::wstring& path) = 0;
  // Removes a folder only when it is empty.
  virtual bool RemoveEmptyFolder(const std::wstring& path) = 0;
  // Removes a folder and everything below it; true when nothing is left.
  virtual bool RemoveTree(const std::wstring& path) = 0;
  // Every file below folder, relative to it, in a stable order.
  virtual std::vector<std::wstring> ListFiles(const std::wstring& folder) = 0;
  // The journal: written whole and made durable, read (false when
  // missing), deleted (false when it is still there).
  virtual bool WriteJournal(const std::wstring& path, const std::wstring& text) = 0;
  virtual bool ReadJournal(const std::wstring& path, std::wstring& text) = 0;
  virtual bool DeleteJournal(const std::wstring& path) = 0;
};

struct SwapPlaces {
  std::wstring installDir;  // no trailing backslash
  std::wstring stageDir;
  std::wstring backupDir;
  std::wstring journal;
};

SwapPlaces SwapPlacesFor(const std::wstring& installDir);

// What the stage holds, relative to it.
struct StagedTree {
  std::vector<std::wstring> folders;  // every folder, parents first (empty ones too)
  std::vector<std::wstring> files;
};

struct SwapOutcome {
  bool swapped = false;
  std::wstring failedAt;                // the file whose move failed (full path)
  std::size_t moved = 0;                // moves done before the failure (files and whole folders)
  // Live paths a roll-back could not put back: their old files are still in
  // the backup folder, which then stays with the journal for the next run.
  std::vector<std::wstring> notRestored;
};

// Moves each staged folder that is missing in place whole, then each other
// staged file into place (the package's folders, empty ones too, arrive
// so). Live files the package does not carry stay as they are. The
// swap commits when its journal is deleted; on a failure before that
// everything is put back. On success the backup and the journal are gone;
// the stage is left to the caller, which still reads from it and then
// removes it. While a journal is there, its stage and backup stay.
SwapOutcome SwapIntoPlace(SwapFiles& files, const SwapPlaces& places, const StagedTree& staged);

struct RecoveryOutcome {
  bool interrupted = false;  // a swap that had not committed was found and put back
  bool leftovers = false;    // a stage, backup or journal was there
  // As SwapOutcome::notRestored; the backup and journal then stay.
  std::vector<std::wstring> notRestored;
  // A journal is there that cannot be read: nothing was settled.
  bool journalUnreadable = false;
  // The stage, backup and journal are all still there (a file not put back,
  // the journal unreadable, or not deletable): nothing may be installed over
  // them, nor the stage emptied, until a later run settles them.
  bool kept = false;
};

// What a run that died left in the install directory, settled before
// anything else touches it. A swap whose journal is there is put back from
// it. A backup without a journal (a swap that committed, or an earlier
// installer's) gives its files back where the live place is empty. Then the
// stage, the backup and the journal are removed, unless a file could not be
// put back: a kept backup is never deleted, and the next run tries again.
// A journal that is there but cannot be read settles nothing: without it the
// backup cannot be told from a committed swap's.
RecoveryOutcome RecoverInterruptedSwap(SwapFiles& files, const SwapPlaces& places);

}  // namespace app
