#include "app/staged_swap.h"

namespace app {
namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& relative) { return folder + L"\\" + relative; }

std::wstring ParentOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// One file's move, as far as it got.
struct Done {
  std::wstring relative;
  bool oldAside = false;  // the live file went to the backup
  bool newInPlace = false;
};

void RollBack(SwapFiles& files, const SwapPlaces& places, const std::vector<Done>& done, SwapOutcome& outcome) {
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    const std::wstring live = Join(places.installDir, it->relative);
    bool ok = true;
    if (it->newInPlace) ok = files.Move(live, Join(places.stageDir, it->relative));
    if (ok && it->oldAside) ok = files.Move(Join(places.backupDir, it->relative), live);
    if (!ok) outcome.notRestored.push_back(live);
  }
}

}  // namespace

SwapPlaces SwapPlacesFor(const std::wstring& installDir) {
  std::wstring dir = installDir;
  while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  return SwapPlaces{dir, Join(dir, kStageFolder), Join(dir, kBackupFolder)};
}

SwapOutcome SwapIntoPlace(SwapFiles& files, const SwapPlaces& places, const std::vector<std::wstring>& stagedFiles) {
  SwapOutcome outcome;
  std::vector<Done> done;
  done.reserve(stagedFiles.size());
  for (const std::wstring& relative : stagedFiles) {
    const std::wstring live = Join(places.installDir, relative);
    const std::wstring aside = Join(places.backupDir, relative);
    Done step{relative};
    bool ok = files.MakeFolders(ParentOf(live));
    if (ok && files.Exists(live)) {
      ok = files.MakeFolders(ParentOf(aside)) && files.Move(live, aside);
      step.oldAside = ok;
    }
    if (ok) ok = step.newInPlace = files.Move(Join(places.stageDir, relative), live);
    done.push_back(step);
    if (!ok) {
      outcome.failedAt = live;
      RollBack(files, places, done, outcome);
      return outcome;
    }
    ++outcome.moved;
  }
  outcome.swapped = true;
  return outcome;
}

}  // namespace app
