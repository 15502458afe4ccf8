#include "app/staged_swap.h"

namespace app {
namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& relative) { return folder + L"\\" + relative; }

std::wstring ParentOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Undoes a plan as far as it got, newest step first. What each step left is
// read off the files: the backup folder starts empty, so a file there was
// set aside, and a planned file that is live but no longer staged went in.
std::vector<std::wstring> PutBack(SwapFiles& files, const SwapPlaces& places, const SwapPlan& plan) {
  std::vector<std::wstring> notRestored;
  for (auto it = plan.files.rbegin(); it != plan.files.rend(); ++it) {
    const std::wstring live = Join(places.installDir, *it);
    const std::wstring staged = Join(places.stageDir, *it);
    const std::wstring aside = Join(places.backupDir, *it);
    bool ok = true;
    if (files.Exists(live) && !files.Exists(staged)) {
      ok = files.MakeFolders(ParentOf(staged)) && files.Move(live, staged);
    }
    if (ok && files.Exists(aside)) ok = files.Move(aside, live);
    if (!ok) notRestored.push_back(live);
  }
  // A folder that went in whole goes back whole: nothing was there before it.
  for (auto it = plan.wholeFolders.rbegin(); it != plan.wholeFolders.rend(); ++it) {
    const std::wstring live = Join(places.installDir, *it);
    const std::wstring staged = Join(places.stageDir, *it);
    if (files.Exists(live) && !files.Exists(staged) &&
        !(files.MakeFolders(ParentOf(staged)) && files.MoveFolder(live, staged))) {
      notRestored.push_back(live);
    }
  }
  // Folders the swap made go again once empty; one that now holds something
  // of someone else's stays.
  for (auto it = plan.folders.rbegin(); it != plan.folders.rend(); ++it) {
    files.RemoveEmptyFolder(Join(places.installDir, *it));
  }
  return notRestored;
}

// The stage and backup go once the journal no longer needs them: the journal
// first, so that a crash on the way leaves nothing a later run would read. A
// journal that stays keeps them: its next reading needs both whole.
bool RemoveSwapFolders(SwapFiles& files, const SwapPlaces& places, bool removeStage) {
  if (!files.DeleteJournal(places.journal)) return false;
  files.RemoveTree(places.backupDir);
  if (removeStage) files.RemoveTree(places.stageDir);
  return true;
}

bool Inside(const std::wstring& path, const std::wstring& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == L'\\';
}

bool InsideAny(const std::wstring& path, const std::vector<std::wstring>& folders) {
  for (const std::wstring& folder : folders) {
    if (Inside(path, folder)) return true;
  }
  return false;
}

SwapPlan PlanSwap(SwapFiles& files, const SwapPlaces& places, const StagedTree& staged) {
  SwapPlan plan;
  // Parents come first: a missing folder takes everything below it along.
  for (const std::wstring& folder : staged.folders) {
    if (!InsideAny(folder, plan.wholeFolders) && !files.Exists(Join(places.installDir, folder))) {
      plan.wholeFolders.push_back(folder);
    }
  }
  for (const std::wstring& file : staged.files) {
    if (!InsideAny(file, plan.wholeFolders)) plan.files.push_back(file);
  }
  return plan;
}

bool MoveOne(SwapFiles& files, const SwapPlaces& places, const std::wstring& relative) {
  const std::wstring live = Join(places.installDir, relative);
  const std::wstring aside = Join(places.backupDir, relative);
  if (!files.MakeFolders(ParentOf(live))) return false;
  if (files.Exists(live) && !(files.MakeFolders(ParentOf(aside)) && files.Move(live, aside))) return false;
  return files.Move(Join(places.stageDir, relative), live);
}

// A backup with no journal to read: its files go back where nothing took
// their place; the others were replaced by a whole swap.
void RestoreUnjournaledBackup(SwapFiles& files, const SwapPlaces& places) {
  for (const std::wstring& relative : files.ListFiles(places.backupDir)) {
    const std::wstring live = Join(places.installDir, relative);
    if (files.Exists(live)) continue;
    if (files.MakeFolders(ParentOf(live))) files.Move(Join(places.backupDir, relative), live);
  }
}

}  // namespace

SwapPlaces SwapPlacesFor(const std::wstring& installDir) {
  std::wstring dir = installDir;
  while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  return SwapPlaces{dir, Join(dir, kStageFolder), Join(dir, kBackupFolder), Join(dir, kJournalFile)};
}

SwapOutcome SwapIntoPlace(SwapFiles& files, const SwapPlaces& places, const StagedTree& staged) {
  SwapOutcome outcome;
  const SwapPlan plan = PlanSwap(files, places, staged);
  // Nothing moves before the plan is on disk.
  if (!files.WriteJournal(places.journal, EncodeJournal(plan))) {
    outcome.failedAt = places.journal;
    RemoveSwapFolders(files, places, true);
    return outcome;
  }
  for (const std::wstring& folder : plan.wholeFolders) {
    if (!files.MoveFolder(Join(places.stageDir, folder), Join(places.installDir, folder))) {
      outcome.failedAt = Join(places.installDir, folder);
      break;
    }
    ++outcome.moved;
  }
  for (std::size_t i = 0; outcome.failedAt.empty() && i < plan.files.size(); ++i) {
    if (MoveOne(files, places, plan.files[i])) ++outcome.moved;
    else outcome.failedAt = Join(places.installDir, plan.files[i]);
  }
  // The commit: with the journal gone, a later run keeps what is in place.
  if (outcome.failedAt.empty() && RemoveSwapFolders(files, places, false)) {
    outcome.swapped = true;
    return outcome;
  }
  if (outcome.failedAt.empty()) outcome.failedAt = places.journal;
  outcome.notRestored = PutBack(files, places, plan);
  if (outcome.notRestored.empty()) RemoveSwapFolders(files, places, true);
  return outcome;
}

RecoveryOutcome RecoverInterruptedSwap(SwapFiles& files, const SwapPlaces& places) {
  RecoveryOutcome outcome;
  std::wstring text;
  const bool hasJournal = files.ReadJournal(places.journal, text);
  const bool journalThere = hasJournal || files.Exists(places.journal);
  outcome.leftovers = journalThere || files.Exists(places.stageDir) || files.Exists(places.backupDir);
  if (!outcome.leftovers) return outcome;  // the usual start: nothing to settle
  if (!hasJournal && journalThere) {
    outcome.journalUnreadable = true;
    outcome.kept = true;
    return outcome;
  }
  const SwapJournal journal = hasJournal ? ParseJournal(text) : SwapJournal{};
  if (journal.valid) {
    outcome.interrupted = true;
    outcome.notRestored = PutBack(files, places, journal.plan);
  } else {
    RestoreUnjournaledBackup(files, places);
  }
  outcome.kept = !outcome.notRestored.empty() || !RemoveSwapFolders(files, places, true);
  return outcome;
}

}  // namespace app
