// The swap of a staged package into the install directory and its roll-back,
// over a file system held in a map: which file goes where, and what a failure
// at each step leaves.
#include "app/staged_swap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

using Tree = std::map<std::wstring, std::string>;

class MapFiles : public SwapFiles {
 public:
  explicit MapFiles(Tree tree) : tree(std::move(tree)) {}
  bool Exists(const std::wstring& path) override { return tree.count(path) != 0; }
  bool Move(const std::wstring& from, const std::wstring& to) override {
    if (refuse.count(from) != 0 || refuse.count(to) != 0 || tree.count(from) == 0 || tree.count(to) != 0) return false;
    tree[to] = tree[from];
    tree.erase(from);
    return true;
  }
  bool MakeFolders(const std::wstring& path) override { return refuse.count(path) == 0; }

  Tree tree;
  std::set<std::wstring> refuse;  // moves from or to these, and these folders, fail
};

const std::wstring kDir = L"C:\\lanqi";
const std::wstring kStage = kDir + L"\\~lanqi_setup_stage";
const std::wstring kBackup = kDir + L"\\~lanqi_setup_backup";
const std::vector<std::wstring> kPackage = {L"bin\\lanqi.exe", L"bin\\core.dll", L"data\\a.dat"};

Tree Staged() {
  return {{kStage + L"\\bin\\lanqi.exe", "new exe"}, {kStage + L"\\bin\\core.dll", "new dll"},
          {kStage + L"\\data\\a.dat", "new a"}};
}
// A previous installation: the package's files and one it no longer carries.
Tree Previous() {
  return {{kDir + L"\\bin\\lanqi.exe", "old exe"}, {kDir + L"\\bin\\core.dll", "old dll"},
          {kDir + L"\\data\\a.dat", "old a"}, {kDir + L"\\data\\gone.dat", "old gone"}};
}
Tree Both(Tree a, const Tree& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(StagedSwap, PlacesLieInsideTheInstallDirectory) {
  const SwapPlaces places = SwapPlacesFor(L"D:\\Apps\\lanqi\\");
  EXPECT_EQ(places.installDir, L"D:\\Apps\\lanqi");
  EXPECT_EQ(places.stageDir, L"D:\\Apps\\lanqi\\~lanqi_setup_stage");
  EXPECT_EQ(places.backupDir, L"D:\\Apps\\lanqi\\~lanqi_setup_backup");
}

TEST(StagedSwap, EachFailureLeavesThePreviousFilesAsTheyWere) {
  const Tree upgradeDone = {
      {kDir + L"\\bin\\lanqi.exe", "new exe"},       {kDir + L"\\bin\\core.dll", "new dll"},
      {kDir + L"\\data\\a.dat", "new a"},            {kDir + L"\\data\\gone.dat", "old gone"},
      {kBackup + L"\\bin\\lanqi.exe", "old exe"},    {kBackup + L"\\bin\\core.dll", "old dll"},
      {kBackup + L"\\data\\a.dat", "old a"},
  };
  const Tree freshDone = {{kDir + L"\\bin\\lanqi.exe", "new exe"},
                          {kDir + L"\\bin\\core.dll", "new dll"},
                          {kDir + L"\\data\\a.dat", "new a"}};
  const struct {
    const char* what;
    Tree before;
    std::set<std::wstring> refuse;
    bool swapped;
    std::size_t moved;
    std::wstring failedAt;
    Tree after;
  } cases[] = {
      {"a fresh install moves every file", Staged(), {}, true, 3, L"", freshDone},
      {"an upgrade sets the old files aside and keeps the one the package lacks", Both(Previous(), Staged()), {},
       true, 3, L"", upgradeDone},
      {"an old file held open cannot be set aside: all put back", Both(Previous(), Staged()),
       {kDir + L"\\bin\\core.dll"}, false, 1, kDir + L"\\bin\\core.dll", Both(Previous(), Staged())},
      {"a new file that cannot be put in place: the old one comes back", Both(Previous(), Staged()),
       {kStage + L"\\data\\a.dat"}, false, 2, kDir + L"\\data\\a.dat", Both(Previous(), Staged())},
      {"a folder that cannot be made stops before anything of that file moves", Both(Previous(), Staged()),
       {kBackup + L"\\data"}, false, 2, kDir + L"\\data\\a.dat", Both(Previous(), Staged())},
      {"a fresh install rolled back leaves nothing in place", Staged(), {kStage + L"\\data\\a.dat"}, false, 2,
       kDir + L"\\data\\a.dat", Staged()},
  };
  for (const auto& c : cases) {
    MapFiles files(c.before);
    files.refuse = c.refuse;
    const SwapOutcome out = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage);
    EXPECT_EQ(out.swapped, c.swapped) << c.what;
    EXPECT_EQ(out.moved, c.moved) << c.what;
    EXPECT_EQ(out.failedAt, c.failedAt) << c.what;
    EXPECT_TRUE(out.notRestored.empty()) << c.what;
    EXPECT_EQ(files.tree, c.after) << c.what;
  }
}

TEST(StagedSwap, ARollBackThatCannotPutAFileBackNamesIt) {
  // core.dll's new file cannot go in; on the way back, the old exe cannot
  // leave the backup (something holds it there).
  class HeldBackup : public MapFiles {
   public:
    using MapFiles::MapFiles;
    bool Move(const std::wstring& from, const std::wstring& to) override {
      return from != kBackup + L"\\bin\\lanqi.exe" && MapFiles::Move(from, to);
    }
  } files(Both(Previous(), Staged()));
  files.refuse = {kStage + L"\\bin\\core.dll"};
  const SwapOutcome out = SwapIntoPlace(files, SwapPlacesFor(kDir), kPackage);
  EXPECT_FALSE(out.swapped);
  EXPECT_EQ(out.failedAt, kDir + L"\\bin\\core.dll");
  EXPECT_EQ(out.notRestored, std::vector<std::wstring>{kDir + L"\\bin\\lanqi.exe"});
  // core.dll's old file came back; the exe's stays in the backup.
  EXPECT_EQ(files.tree.at(kDir + L"\\bin\\core.dll"), "old dll");
  EXPECT_EQ(files.tree.at(kBackup + L"\\bin\\lanqi.exe"), "old exe");
}

}  // namespace
}  // namespace app
