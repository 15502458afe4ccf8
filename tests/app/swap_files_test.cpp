// The swap on real files: an upgrade in place, and an old file held open by
// another handle without delete sharing, which stops the swap and puts every
// file back.
#include "app/swap_files_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "sys/handles.h"
#include "sys/long_path.h"
#include "tests/support/junction.h"
#include "tests/support/log_tail.h"
#include "tests/support/win_temp_dir.h"

namespace app {
namespace {

using testing_support::ReadWholeFile;
using testing_support::WinTempDir;
using testing_support::WriteWholeFile;

std::string Read(const std::wstring& path) {
  std::string bytes;
  return ReadWholeFile(path, bytes) ? bytes : "(missing)";
}

class SwapFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    places_ = SwapPlacesFor(dir_.path());
    WindowsSwapFiles files(dir_.path());
    ASSERT_TRUE(files.MakeFolders(places_.installDir + L"\\bin"));
    ASSERT_TRUE(files.MakeFolders(places_.stageDir + L"\\bin"));
    ASSERT_TRUE(files.MakeFolders(places_.stageDir + L"\\data\\new"));
    ASSERT_TRUE(files.MakeFolders(places_.stageDir + L"\\logs"));
    ASSERT_TRUE(WriteWholeFile(Live(L"bin\\lanqi.exe"), "old exe"));
    ASSERT_TRUE(WriteWholeFile(Live(L"bin\\core.dll"), "old dll"));
    ASSERT_TRUE(WriteWholeFile(Live(L"bin\\gone.dll"), "old gone"));
    ASSERT_TRUE(WriteWholeFile(Staged(L"bin\\lanqi.exe"), "new exe"));
    ASSERT_TRUE(WriteWholeFile(Staged(L"bin\\core.dll"), "new dll"));
    ASSERT_TRUE(WriteWholeFile(Staged(L"data\\new\\a.dat"), "new a"));
  }
  std::wstring Live(const std::wstring& relative) const { return places_.installDir + L"\\" + relative; }
  std::wstring Staged(const std::wstring& relative) const { return places_.stageDir + L"\\" + relative; }

  bool NothingOfTheSwapLeft() const {
    return !testing_support::PathExists(places_.stageDir) && !testing_support::PathExists(places_.backupDir) &&
           !testing_support::PathExists(places_.journal);
  }

  WinTempDir dir_;
  SwapPlaces places_;
  const StagedTree package_ = {{L"bin", L"data", L"data\\new", L"logs"},
                               {L"bin\\lanqi.exe", L"bin\\core.dll", L"data\\new\\a.dat"}};
};

TEST_F(SwapFilesTest, AnUpgradeMovesTheNewFilesInAndTheOldOnesAside) {
  WindowsSwapFiles files(dir_.path());
  const SwapOutcome out = SwapIntoPlace(files, places_, package_);
  ASSERT_TRUE(out.swapped) << "failed at " << testing::PrintToString(out.failedAt);
  EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "new exe");
  EXPECT_EQ(Read(Live(L"bin\\core.dll")), "new dll");
  EXPECT_EQ(Read(Live(L"data\\new\\a.dat")), "new a");
  EXPECT_EQ(Read(Live(L"bin\\gone.dll")), "old gone");  // not in the package: left alone
  EXPECT_TRUE(testing_support::PathExists(Live(L"logs")));  // an empty folder of the package
  // The stage is the caller's to remove.
  EXPECT_FALSE(testing_support::PathExists(places_.backupDir));
  EXPECT_FALSE(testing_support::PathExists(places_.journal));
}

TEST_F(SwapFilesTest, AnOldFileHeldOpenPutsEverythingBack) {
  // As a running program or a scanner holds a file: no delete sharing.
  const sys::UniqueHandle held(::CreateFileW(Live(L"bin\\core.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  WindowsSwapFiles files(dir_.path());
  const SwapOutcome out = SwapIntoPlace(files, places_, package_);
  EXPECT_FALSE(out.swapped);
  EXPECT_EQ(out.failedAt, Live(L"bin\\core.dll"));
  EXPECT_TRUE(out.notRestored.empty());
  EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "old exe");
  EXPECT_EQ(Read(Live(L"bin\\core.dll")), "old dll");
  EXPECT_EQ(Read(Live(L"bin\\gone.dll")), "old gone");
  EXPECT_FALSE(testing_support::PathExists(Live(L"data")));  // made by the swap, gone with it
  EXPECT_TRUE(NothingOfTheSwapLeft());
}

TEST_F(SwapFilesTest, ASwapCutOffOnDiskIsPutBackByTheNextRun) {
  // What a run of an earlier installer, which made the package's folders
  // one by one, left when it was killed after its second move: the
  // journal, the old exe aside, the new one in place.
  WindowsSwapFiles files(dir_.path());
  ASSERT_TRUE(
      files.WriteJournal(places_.journal, EncodeJournal(SwapPlan{{}, {L"data", L"data\\new"}, package_.files})));
  ASSERT_TRUE(files.MakeFolders(places_.backupDir + L"\\bin"));
  ASSERT_TRUE(files.Move(Live(L"bin\\lanqi.exe"), places_.backupDir + L"\\bin\\lanqi.exe"));
  ASSERT_TRUE(files.Move(Staged(L"bin\\lanqi.exe"), Live(L"bin\\lanqi.exe")));
  ASSERT_TRUE(files.MakeFolders(Live(L"data\\new")));

  EXPECT_TRUE(SettleInterruptedSwap(dir_.path() + L"\\"));
  EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "old exe");
  EXPECT_EQ(Read(Live(L"bin\\core.dll")), "old dll");
  EXPECT_FALSE(testing_support::PathExists(Live(L"data")));
  EXPECT_TRUE(NothingOfTheSwapLeft());
}

TEST_F(SwapFilesTest, AFolderMovedInWholeIsPutBackByTheNextRun) {
  // Killed right after its first move: the new folder is in place whole.
  WindowsSwapFiles files(dir_.path());
  ASSERT_TRUE(files.WriteJournal(places_.journal, EncodeJournal(SwapPlan{{L"data"}, {}, {L"bin\\lanqi.exe"}})));
  ASSERT_TRUE(files.MoveFolder(Staged(L"data"), Live(L"data")));
  ASSERT_EQ(Read(Live(L"data\\new\\a.dat")), "new a");

  EXPECT_TRUE(SettleInterruptedSwap(dir_.path() + L"\\"));
  EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "old exe");
  EXPECT_FALSE(testing_support::PathExists(Live(L"data")));
  EXPECT_TRUE(NothingOfTheSwapLeft());
}

// The same cut, while another program holds the journal so that it cannot
// be read: the next run settles nothing (the old exe stays in the backup,
// the new one in place), says so, and installs nothing over it; once the
// journal can be read, a run puts it back.
TEST_F(SwapFilesTest, AJournalThatCannotBeReadKeepsTheBackup) {
  WindowsSwapFiles files(dir_.path());
  ASSERT_TRUE(files.WriteJournal(places_.journal, EncodeJournal(SwapPlan{{}, {}, package_.files})));
  ASSERT_TRUE(files.MakeFolders(places_.backupDir + L"\\bin"));
  ASSERT_TRUE(files.Move(Live(L"bin\\lanqi.exe"), places_.backupDir + L"\\bin\\lanqi.exe"));
  ASSERT_TRUE(files.Move(Staged(L"bin\\lanqi.exe"), Live(L"bin\\lanqi.exe")));
  {
    const sys::UniqueHandle held(
        ::CreateFileW(places_.journal.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const testing_support::LogTail log;
    EXPECT_FALSE(SettleInterruptedSwap(dir_.path()));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{testing_support::Gbk(
                               L"[RecoverInterruptedSwap] the journal cannot be read, its stage and backup are kept: " +
                               places_.journal)});
    EXPECT_EQ(Read(places_.backupDir + L"\\bin\\lanqi.exe"), "old exe");
    EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "new exe");
    EXPECT_EQ(Read(Staged(L"bin\\core.dll")), "new dll");
  }
  EXPECT_TRUE(SettleInterruptedSwap(dir_.path()));
  EXPECT_EQ(Read(Live(L"bin\\lanqi.exe")), "old exe");
  EXPECT_TRUE(NothingOfTheSwapLeft());
}

TEST_F(SwapFilesTest, AJunctionPlantedInTheInstallationIsNeverFollowed) {
  // A folder the package fills, planted as a junction before the folder was
  // protected: the elevated swap must not write where it leads.
  const std::wstring elsewhere = dir_.Child(L"elsewhere");
  ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
  if (!testing_support::MakeJunction(Live(L"data"), elsewhere)) GTEST_SKIP() << "this system cannot make junctions";
  WindowsSwapFiles files(dir_.path());
  const SwapOutcome out = SwapIntoPlace(files, places_, package_);
  EXPECT_FALSE(out.swapped);
  EXPECT_EQ(out.failedAt, Live(L"data\\new\\a.dat"));
  EXPECT_FALSE(testing_support::PathExists(elsewhere + L"\\new"));
  EXPECT_EQ(Read(Live(L"bin\\core.dll")), "old dll");  // put back
}

TEST_F(SwapFilesTest, AFileThatFitsItsPlaceFitsTheStageAndTheBackupToo) {
  // Its place in the installation is 259 characters long; in the stage and
  // the backup it is about twenty more, which the long form carries. Wine
  // takes long paths in any form: this proves the long form on Windows only
  // (sys/long_path.h's table proves the form itself everywhere).
  const std::wstring folder = L"deep\\" + std::wstring(120, L'd');
  const std::wstring relative = folder + L"\\" + std::wstring(259 - Live(folder).size() - 1, L'f');
  ASSERT_EQ(Live(relative).size(), 259u);
  WindowsSwapFiles files(dir_.path());
  ASSERT_TRUE(files.MakeFolders(Live(folder)));
  ASSERT_TRUE(files.MakeFolders(Staged(folder)));
  ASSERT_TRUE(WriteWholeFile(sys::LongPathForm(Live(relative)), "old deep"));
  ASSERT_TRUE(WriteWholeFile(sys::LongPathForm(Staged(relative)), "new deep"));
  StagedTree package = ListStagedTree(places_.stageDir);
  ASSERT_EQ(package.files.size(), 4u);

  const SwapOutcome out = SwapIntoPlace(files, places_, package);
  ASSERT_TRUE(out.swapped) << "failed at " << testing::PrintToString(out.failedAt);
  EXPECT_EQ(Read(sys::LongPathForm(Live(relative))), "new deep");
  EXPECT_FALSE(testing_support::PathExists(places_.backupDir));
}

TEST_F(SwapFilesTest, MovesNeverReplaceAFile) {
  WindowsSwapFiles files(dir_.path());
  EXPECT_FALSE(files.Move(Staged(L"bin\\core.dll"), Live(L"bin\\core.dll")));
  EXPECT_EQ(Read(Live(L"bin\\core.dll")), "old dll");
  EXPECT_FALSE(files.MakeFolders(Live(L"bin\\core.dll")));  // a file where a folder should be
}

}  // namespace
}  // namespace app
