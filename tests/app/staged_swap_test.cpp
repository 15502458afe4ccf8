// The swap of a staged package into the install directory, its roll-back and
// the recovery of a swap cut off by a crash, over a file system held in maps:
// which file goes where, what a failure at each step leaves, and what a crash
// after any single step leaves once the next run has recovered.
#include "app/staged_swap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

using Tree = std::map<std::wstring, std::string>;
using Folders = std::set<std::wstring>;

struct Crash {};

bool Below(const std::wstring& path, const std::wstring& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == L'\\';
}

class MapFiles : public SwapFiles {
 public:
  MapFiles(Tree tree, Folders folders) : tree(std::move(tree)), folders(std::move(folders)) {}

  bool Exists(const std::wstring& path) override {
    return tree.count(path) != 0 || journals.count(path) != 0 || IsFolder(path);
  }
  bool Move(const std::wstring& from, const std::wstring& to) override {
    Step();
    if (refuse.count(from) != 0 || refuse.count(to) != 0 || tree.count(from) == 0 || Exists(to)) return false;
    tree[to] = tree[from];
    tree.erase(from);
    return true;
  }
  bool MoveFolder(const std::wstring& from, const std::wstring& to) override {
    Step();
    if (refuse.count(from) != 0 || refuse.count(to) != 0 || !IsFolder(from) || Exists(to)) return false;
    Tree moved;
    for (auto it = tree.begin(); it != tree.end();) {
      if (Below(it->first, from)) {
        moved[to + it->first.substr(from.size())] = it->second;
        it = tree.erase(it);
      } else {
        ++it;
      }
    }
    tree.insert(moved.begin(), moved.end());
    Folders movedFolders;
    for (auto it = folders.begin(); it != folders.end();) {
      if (*it == from || Below(*it, from)) {
        movedFolders.insert(to + it->substr(from.size()));
        it = folders.erase(it);
      } else {
        ++it;
      }
    }
    folders.insert(movedFolders.begin(), movedFolders.end());
    // A folder that held only folders is one still.
    if (movedFolders.empty() && moved.empty()) folders.insert(to);
    return true;
  }
  bool MakeFolders(const std::wstring& path) override {
    if (refuse.count(path) != 0) return false;
    if (IsFolder(path)) return true;
    Step();
    folders.insert(path);
    return true;
  }
  bool RemoveEmptyFolder(const std::wstring& path) override {
    Step();
    for (const auto& [file, bytes] : tree) {
      if (Below(file, path)) return false;
    }
    for (const std::wstring& folder : folders) {
      if (Below(folder, path)) return false;
    }
    return folders.erase(path) != 0;
  }
  bool RemoveTree(const std::wstring& path) override {
    // One entry at a time, as a real deletion goes: a crash may cut it.
    for (auto it = tree.begin(); it != tree.end();) {
      if (Below(it->first, path)) {
        Step();
        it = tree.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = folders.begin(); it != folders.end();) {
      if (Below(*it, path) || *it == path) {
        Step();
        it = folders.erase(it);
      } else {
        ++it;
      }
    }
    return true;
  }
  std::vector<std::wstring> ListFiles(const std::wstring& folder) override {
    std::vector<std::wstring> found;
    for (const auto& [file, bytes] : tree) {
      if (Below(file, folder)) found.push_back(file.substr(folder.size() + 1));
    }
    return found;
  }
  bool WriteJournal(const std::wstring& path, const std::wstring& text) override {
    if (budget == 0) journals[path] = text.substr(0, text.size() / 2);  // torn by the crash
    Step();
    journals[path] = text;
    return refuse.count(path) == 0;
  }
  bool ReadJournal(const std::wstring& path, std::wstring& text) override {
    const auto it = journals.find(path);
    if (it == journals.end() || unreadable) return false;
    text = it->second;
    return true;
  }
  bool DeleteJournal(const std::wstring& path) override {
    Step();
    if (refuseDelete) return journals.count(path) == 0;
    deleted = deleted || journals.count(path) != 0;
    journals.erase(path);
    return true;
  }

  Tree tree;
  Folders folders;  // folders made on their own; a file's folders exist with it
  std::map<std::wstring, std::wstring> journals;
  std::set<std::wstring> refuse;  // moves from or to these, and these folders, fail
  int budget = -1;                // steps until the crash; -1: none
  bool refuseDelete = false;      // the journal cannot be deleted
  bool unreadable = false;        // the journal is there but cannot be read (held by another program)
  bool deleted = false;           // a journal was deleted: the swap committed

 private:
  bool IsFolder(const std::wstring& path) const {
    if (folders.count(path) != 0) return true;
    for (const auto& [file, bytes] : tree) {
      if (Below(file, path)) return true;
    }
    for (const std::wstring& folder : folders) {
      if (Below(folder, path)) return true;
    }
    return false;
  }
  void Step() {
    if (budget == 0) throw Crash{};
    if (budget > 0) --budget;
  }
};

const std::wstring kDir = L"C:\\lanqi";
const std::wstring kStage = kDir + L"\\~lanqi_setup_stage";
const std::wstring kBackup = kDir + L"\\~lanqi_setup_backup";
const std::wstring kJournal = kDir + L"\\~lanqi_setup_journal";
// The package: a new folder with a file, an empty folder of its own.
const StagedTree kPackage = {{L"bin", L"data", L"logs", L"plugins"},
                             {L"bin\\lanqi.exe", L"bin\\core.dll", L"data\\a.dat", L"plugins\\p.dll"}};

Tree Staged() {
  return {{kStage + L"\\bin\\lanqi.exe", "new exe"},
          {kStage + L"\\bin\\core.dll", "new dll"},
          {kStage + L"\\data\\a.dat", "new a"},
          {kStage + L"\\plugins\\p.dll", "new p"}};
}
Folders StagedFolders() { return {kStage + L"\\logs"}; }
// A previous installation: the package's files but one, and one it no longer carries.
Tree Previous() {
  return {{kDir + L"\\bin\\lanqi.exe", "old exe"}, {kDir + L"\\bin\\core.dll", "old dll"},
          {kDir + L"\\data\\a.dat", "old a"}, {kDir + L"\\data\\gone.dat", "old gone"}};
}
Tree Both(Tree a, const Tree& b) {
  a.insert(b.begin(), b.end());
  return a;
}
// The installation after a whole upgrade.
Tree Upgraded() {
  return {{kDir + L"\\bin\\lanqi.exe", "new exe"}, {kDir + L"\\bin\\core.dll", "new dll"},
          {kDir + L"\\data\\a.dat", "new a"},      {kDir + L"\\data\\gone.dat", "old gone"},
          {kDir + L"\\plugins\\p.dll", "new p"}};
}

// Nothing of the stage, the backup or the journal is left.
void ExpectNoSwapLeft(const MapFiles& files, const std::string& what) {
  for (const auto& [file, bytes] : files.tree) {
    EXPECT_FALSE(Below(file, kStage) || Below(file, kBackup)) << what << ": left " << testing::PrintToString(file);
  }
  for (const std::wstring& folder : files.folders) {
    EXPECT_FALSE(folder == kStage || folder == kBackup || Below(folder, kStage) || Below(folder, kBackup))
        << what << ": left " << testing::PrintToString(folder);
  }
  EXPECT_TRUE(files.journals.empty()) << what << ": the journal is left";
}

TEST(StagedSwap, PlacesLieInsideTheInstallDirectory) {
  const SwapPlaces places = SwapPlacesFor(L"D:\\Apps\\lanqi\\");
  EXPECT_EQ(places.installDir, L"D:\\Apps\\lanqi");
  EXPECT_EQ(places.stageDir, L"D:\\Apps\\lanqi\\~lanqi_setup_stage");
  EXPECT_EQ(places.backupDir, L"D:\\Apps\\lanqi\\~lanqi_setup_backup");
  EXPECT_EQ(places.journal, L"D:\\Apps\\lanqi\\~lanqi_setup_journal");
}

TEST(StagedSwap, EachFailureLeavesThePreviousFilesAsTheyWere) {
  const Tree fresh = {{kDir + L"\\bin\\lanqi.exe", "new exe"},
                      {kDir + L"\\bin\\core.dll", "new dll"},
                      {kDir + L"\\data\\a.dat", "new a"},
                      {kDir + L"\\plugins\\p.dll", "new p"}};
  const struct {
    const char* what;
    Tree before;
    std::set<std::wstring> refuse;
    bool swapped;
    std::size_t moved;
    std::wstring failedAt;
    Tree after;
  } cases[] = {
      {"a fresh install moves each folder whole", Staged(), {}, true, 4, L"", fresh},
      {"an upgrade replaces the old files and keeps the one the package lacks; a new folder moves whole",
       Both(Previous(), Staged()), {}, true, 5, L"", Upgraded()},
      {"an old file held open cannot be set aside: all put back", Both(Previous(), Staged()),
       {kDir + L"\\bin\\core.dll"}, false, 3, kDir + L"\\bin\\core.dll", Previous()},
      {"a new file that cannot be put in place: the old one comes back", Both(Previous(), Staged()),
       {kStage + L"\\data\\a.dat"}, false, 4, kDir + L"\\data\\a.dat", Previous()},
      {"a folder that cannot be made stops before anything of that file moves", Both(Previous(), Staged()),
       {kBackup + L"\\data"}, false, 4, kDir + L"\\data\\a.dat", Previous()},
      {"a fresh install rolled back leaves nothing in place", Staged(), {kStage + L"\\plugins"}, false, 3,
       kDir + L"\\plugins", {}},
      {"a new folder that cannot move in: the upgrade is put back", Both(Previous(), Staged()),
       {kDir + L"\\logs"}, false, 0, kDir + L"\\logs", Previous()},
      {"a journal that cannot be written: nothing moves", Both(Previous(), Staged()), {kJournal}, false, 0, kJournal,
       Previous()},
  };
  for (const auto& c : cases) {
    MapFiles files(c.before, StagedFolders());
    files.refuse = c.refuse;
    const SwapOutcome out = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage);
    EXPECT_EQ(out.swapped, c.swapped) << c.what;
    EXPECT_EQ(out.moved, c.moved) << c.what;
    EXPECT_EQ(out.failedAt, c.failedAt) << c.what;
    EXPECT_TRUE(out.notRestored.empty()) << c.what;
    if (c.swapped) {
      // The stage is the caller's to remove; it holds nothing of the package now.
      files.RemoveTree(kStage);
      EXPECT_EQ(files.folders.count(kDir + L"\\logs"), 1u) << c.what << ": the empty folder is made";
    } else {
      EXPECT_TRUE(files.folders.empty()) << c.what << ": the folders the swap made are gone";
    }
    EXPECT_EQ(files.tree, c.after) << c.what;
    ExpectNoSwapLeft(files, c.what);
  }
}

// A move that fails on the way back too: core.dll's new file cannot go in,
// and the old exe cannot leave the backup (something holds it there).
class HeldBackup : public MapFiles {
 public:
  using MapFiles::MapFiles;
  bool Move(const std::wstring& from, const std::wstring& to) override {
    return (held.empty() || from != held) && MapFiles::Move(from, to);
  }
  std::wstring held = kBackup + L"\\bin\\lanqi.exe";
};

TEST(StagedSwap, ABackupThatCannotBePutBackStaysUntilARunCanRestoreIt) {
  HeldBackup files(Both(Previous(), Staged()), StagedFolders());
  files.refuse = {kStage + L"\\bin\\core.dll"};
  const SwapOutcome out = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage);
  EXPECT_FALSE(out.swapped);
  EXPECT_EQ(out.failedAt, kDir + L"\\bin\\core.dll");
  EXPECT_EQ(out.notRestored, std::vector<std::wstring>{kDir + L"\\bin\\lanqi.exe"});
  // core.dll's old file came back; the exe's stays in the backup, with the journal.
  EXPECT_EQ(files.tree.at(kDir + L"\\bin\\core.dll"), "old dll");
  EXPECT_EQ(files.tree.at(kBackup + L"\\bin\\lanqi.exe"), "old exe");
  EXPECT_EQ(files.journals.count(kJournal), 1u);

  // The next run while the file is still held: nothing of the backup goes.
  RecoveryOutcome again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(again.interrupted);
  EXPECT_EQ(again.notRestored, std::vector<std::wstring>{kDir + L"\\bin\\lanqi.exe"});
  EXPECT_EQ(files.tree.at(kBackup + L"\\bin\\lanqi.exe"), "old exe");
  EXPECT_EQ(files.journals.count(kJournal), 1u);

  // Once it is free, the run after puts it back first and cleans up.
  files.held.clear();
  again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(again.interrupted);
  EXPECT_TRUE(again.notRestored.empty());
  EXPECT_EQ(files.tree, Previous());
  ExpectNoSwapLeft(files, "recovered");
}

TEST(StagedSwap, AJournalThatCannotBeDeletedDoesNotCommit) {
  MapFiles files(Both(Previous(), Staged()), StagedFolders());
  files.refuseDelete = true;
  const SwapOutcome out = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage);
  EXPECT_FALSE(out.swapped);
  EXPECT_EQ(out.failedAt, kJournal);
  EXPECT_TRUE(out.notRestored.empty());
  // Put back, but the journal is still there: so are the stage and backup it reads.
  EXPECT_EQ(files.tree, Both(Previous(), Staged()));
  EXPECT_EQ(files.journals.count(kJournal), 1u);

  // A run while it still cannot be deleted puts back what there is to put
  // back, but keeps the stage and backup the journal reads, and says so.
  RecoveryOutcome again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(again.notRestored.empty());
  EXPECT_TRUE(again.kept);
  EXPECT_EQ(files.tree, Both(Previous(), Staged()));
  EXPECT_EQ(files.journals.count(kJournal), 1u);

  files.refuseDelete = false;
  again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(again.notRestored.empty());
  EXPECT_FALSE(again.kept);
  EXPECT_EQ(files.tree, Previous());
  ExpectNoSwapLeft(files, "recovered");
}

// A journal that is there but cannot be read (another program holds it)
// is no missing journal: without it a kept backup looks like a committed
// swap's, whose replaced files go. Nothing is settled until it can be read.
TEST(StagedSwap, AJournalThatCannotBeReadSettlesNothing) {
  HeldBackup files(Both(Previous(), Staged()), StagedFolders());
  files.refuse = {kStage + L"\\bin\\core.dll"};
  ASSERT_EQ(SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage).notRestored.size(), 1u);
  files.held.clear();
  files.refuse.clear();
  const Tree kept = files.tree;

  files.unreadable = true;
  RecoveryOutcome again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(again.leftovers);
  EXPECT_TRUE(again.journalUnreadable);
  EXPECT_TRUE(again.kept);
  EXPECT_EQ(files.tree, kept);
  EXPECT_EQ(files.tree.at(kBackup + L"\\bin\\lanqi.exe"), "old exe");
  EXPECT_EQ(files.journals.count(kJournal), 1u);

  files.unreadable = false;
  again = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_FALSE(again.kept);
  EXPECT_EQ(files.tree, Previous());
  ExpectNoSwapLeft(files, "recovered");
}

// A run killed after each single step of a swap (and the next run killed
// again after each step of its recovery): once a run has recovered, the
// installation is the one before the swap, or, when the swap had committed,
// the new one; never a mix, and nothing of the swap is left.
TEST(StagedSwap, ACrashAfterAnyStepIsRecoveredToAWholeInstallation) {
  const struct {
    const char* what;
    Tree before;
  } starts[] = {{"upgrade", Previous()}, {"fresh install", {}}};
  for (const auto& start : starts) {
    // The whole swap, uncut, for reference.
    MapFiles whole(Both(start.before, Staged()), StagedFolders());
    ASSERT_TRUE(SwapIntoPlace(whole, SwapPlacesFor(kDir), kPackage).swapped);
    whole.RemoveTree(kStage);
    bool completed = false;
    for (int crashAt = 0; !completed; ++crashAt) {
      MapFiles files(Both(start.before, Staged()), StagedFolders());
      files.budget = crashAt;
      try {
        completed = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage).swapped;
      } catch (const Crash&) {
      }
      if (completed) break;
      const bool committed = files.deleted;
      const bool movedAny = files.tree != Both(start.before, Staged());
      for (int recoveryCrashAt = 0;; ++recoveryCrashAt) {
        const std::string what = std::string(start.what) + ", swap cut after step " + std::to_string(crashAt) +
                                 ", recovery cut after step " + std::to_string(recoveryCrashAt);
        MapFiles after(files.tree, files.folders);
        after.journals = files.journals;
        after.budget = recoveryCrashAt;
        bool recovered = false;
        try {
          const RecoveryOutcome out = RecoverInterruptedSwap(after, SwapPlacesFor(kDir));
          recovered = true;
          EXPECT_TRUE(out.notRestored.empty()) << what;
          if (movedAny && !committed) EXPECT_TRUE(out.interrupted) << what;
        } catch (const Crash&) {
          after.budget = -1;  // the run after that one
          RecoverInterruptedSwap(after, SwapPlacesFor(kDir));
        }
        EXPECT_EQ(after.tree, committed ? whole.tree : start.before) << what;
        EXPECT_EQ(after.folders, committed ? whole.folders : Folders{}) << what;
        ExpectNoSwapLeft(after, what);
        if (recovered) break;
      }
    }
  }
}

TEST(SwapJournal, ReadsWhatWasWrittenAndRefusesWhatCouldLeaveTheFolder) {
  const SwapPlan plan = {{L"plugins"}, {L"logs"}, {L"bin\\lanqi.exe", L"data\\a.dat"}};
  const std::wstring text = EncodeJournal(plan);
  const struct {
    const char* what;
    std::wstring text;
    bool valid;
    std::size_t files;
  } cases[] = {
      {"the plan", text, true, 2},
      {"a last line cut off by a crash", text + L"F\tdata\\x", true, 2},
      {"a header cut off", text.substr(0, 5), false, 0},
      {"nothing", L"", false, 0},
      {"another header", L"lanqi-setup-swap 2\n", false, 0},
      {"a path up out of the folder", text + L"F\t..\\x.dll\n", false, 0},
      {"an absolute path", text + L"F\tC:\\Windows\\x.dll\n", false, 0},
      {"a rooted path", text + L"F\t\\x.dll\n", false, 0},
      {"an empty component", text + L"F\tbin\\\\x.dll\n", false, 0},
      {"an unknown kind", text + L"X\tbin\\x.dll\n", false, 0},
  };
  for (const auto& c : cases) {
    const SwapJournal journal = ParseJournal(c.text);
    EXPECT_EQ(journal.valid, c.valid) << c.what;
    EXPECT_EQ(journal.plan.files.size(), c.files) << c.what;
  }
  const SwapJournal whole = ParseJournal(text);
  EXPECT_EQ(whole.plan.wholeFolders, plan.wholeFolders);
  EXPECT_EQ(whole.plan.folders, plan.folders);
  EXPECT_EQ(whole.plan.files, plan.files);
}

TEST(StagedSwap, LeftoversWithoutAJournalAreSettled) {
  // A stage from an extraction that died, and a backup an earlier installer
  // kept: its file whose place is empty goes back, the replaced one goes.
  MapFiles files(Both(Previous(), {{kStage + L"\\bin\\lanqi.exe", "half"},
                                   {kBackup + L"\\data\\a.dat", "older a"},
                                   {kBackup + L"\\data\\lost.dat", "lost"}}),
                 {});
  const RecoveryOutcome out = RecoverInterruptedSwap(files, SwapPlacesFor(kDir));
  EXPECT_TRUE(out.leftovers);
  EXPECT_FALSE(out.interrupted);
  EXPECT_EQ(files.tree, Both(Previous(), {{kDir + L"\\data\\lost.dat", "lost"}}));
  ExpectNoSwapLeft(files, "leftovers");

  MapFiles clean(Previous(), {});
  const RecoveryOutcome none = RecoverInterruptedSwap(clean, SwapPlacesFor(kDir));
  EXPECT_FALSE(none.leftovers);
  EXPECT_EQ(clean.tree, Previous());
}

}  // namespace
}  // namespace app
