// The rule behind writes and deletions in per-user folders
// (sys/pinned_path_rule.h) and the names that may lead to a start-menu group
// being deleted, as tables: links cannot be made under Wine, so this is where
// every way of planting one is shown to be refused, and which folders a chain
// opens, judges, makes and holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/client_names.h"
#include "sys/pinned_path_rule.h"
#include "sys/tree_entry.h"

namespace {

using sys::PinVerdict;

// The cases join these bits with |: a junction is kFolder | kLink, a symbolic link standing for a
// file is kFile | kLink, and a value without the directory bit counts as a file.
constexpr std::uint32_t kFile = 0x20;  // FILE_ATTRIBUTE_ARCHIVE
constexpr std::uint32_t kFolder = sys::kAttributeDirectory;
constexpr std::uint32_t kLink = sys::kAttributeReparsePoint;
// WalkPlanned reports this tag for a folder that has kLink set, so the walk tables deal in
// junctions only. How one tag is told from another is covered by WhichReparsePointsAreLinks.
constexpr std::uint32_t kMountPointTag = 0xA0000003;
// There is no separator at the end, so appending L"X\\x.txt" gives the sibling folder RoamingX,
// which a bare prefix comparison would wrongly take for a path below the root.
constexpr wchar_t kRoaming[] = L"C:\\Users\\u\\AppData\\Roaming";

// The walk below root over a path whose folders have the given attributes
// (in order; running out is an open failure), then the verdict on the file
// written. A path ending with a separator names folders only.
struct Walk {
  // Holds the first refusal met: the planner's, then the one from the walk over the folders, then
  // the one on the file. It is kAllowed only when none of these refused.
  PinVerdict verdict;
  // The step names in the order they were asked for. A name is recorded before its attributes are
  // judged, so a folder refused as a link is still listed, while one whose open failed is not.
  std::vector<std::wstring> opened;
};
// Plays the file system for WalkPlan: the attributes come from the table instead of from real
// handles, so links can be tested where none can be made. The caller passes the planner's verdict
// along with the plan, and folders needs one value for each step of the plan, the first step
// included.
Walk WalkPlanned(const sys::PinPlan& plan, PinVerdict planned, const std::vector<std::uint32_t>& folders,
                 std::uint32_t file, std::uint32_t links) {
  Walk walk;
  walk.verdict = planned;
  // A refused plan is not walked, so opened stays empty and the attributes in the case play no
  // part.
  if (planned != PinVerdict::kAllowed) return walk;
  // The callback stands for opening one step. Returning false means the open failed; returning
  // true means attributes and tag describe the folder that was opened, so both have to be set
  // before that.
  walk.verdict = sys::WalkPlan(plan, [&](const sys::PinStep& step, std::uint32_t& attributes, std::uint32_t& tag) {
    // The number of folders opened so far is also the index of the next one. With a root and one
    // folder given but three steps planned, the third call finds 2 == 2 and fails, which is how a
    // case gets kOpenFailed.
    if (walk.opened.size() == folders.size()) return false;
    attributes = folders[walk.opened.size()];
    tag = (attributes & kLink) ? kMountPointTag : 0;
    walk.opened.push_back(step.name);
    return true;
  });
  // The file is judged only after its folders have passed, so a refusal further up is not
  // overwritten. A plan for folders only has an empty leaf and skips this; such cases pass 0 for
  // both file and links.
  if (walk.verdict == PinVerdict::kAllowed && !plan.leaf.empty()) walk.verdict = sys::WriteTargetVerdict(file, links);
  return walk;
}
// Lets a table choose the form by how its path is spelled. Only a backslash at the end counts, and
// the check for an empty path has to come first because back() needs at least one character.
sys::PinForm FormOf(const std::wstring& path) {
  return !path.empty() && path.back() == L'\\' ? sys::PinForm::kFolder : sys::PinForm::kEntry;
}
// For paths below a given root. The cases list attributes only for the folders below it, so the
// root is added for the walk and taken out of the result again. The vector is passed by value,
// which leaves the table unchanged.
Walk WalkAndWrite(const std::wstring& root, const std::wstring& path, std::vector<std::uint32_t> folders,
                  std::uint32_t file, std::uint32_t links) {
  sys::PinPlan plan;
  const PinVerdict planned = sys::PlanPinBelow(root, path, FormOf(path), plan);
  // PlanPinBelow makes the root the first step of the plan. Without this extra value each
  // attribute would be applied one folder too high, and the last folder would fail to open.
  folders.insert(folders.begin(), kFolder);  // the root itself, taken as it is
  Walk walk = WalkPlanned(plan, planned, folders, file, links);
  // Drops the root's name, leaving the folders below it. After a refused plan nothing was opened,
  // and erasing from an empty vector would be undefined.
  if (!walk.opened.empty()) walk.opened.erase(walk.opened.begin());
  return walk;
}

TEST(PinnedPathRuleTest, WhatAWriteMayGoThrough) {
  const std::wstring r = kRoaming;
  struct Case {
    const char* what;
    std::wstring root;
    std::wstring path;
    // Attributes of the folders below the root, outermost first. In a case the planner refuses
    // they are not read, so an empty list will do there.
    std::vector<std::uint32_t> folders;
    // Attributes of the file once it is open; 0 stands for one without attributes, as in the row
    // for a new file.
    std::uint32_t file;
    // How many names the file has. 1 is an ordinary file and 2 means a second hard link, through
    // which a write would change a file known elsewhere by another name.
    std::uint32_t links;
    PinVerdict verdict;
  };
  // Some rows fix which refusal wins. A junction in the file's place is both a folder and a link
  // and must give kReparsePoint, not kNotAFile. The read-only junction carries the extra bit 0x1,
  // so the link bit has to be tested by mask rather than by comparing the whole value. A junction
  // right below the root is refused although the folder after it is plain.
  const Case cases[] = {
      {"plain folders and file", r, r + L"\\LanQi_lite\\update\\version.ini", {kFolder, kFolder}, kFile, 1,
       PinVerdict::kAllowed},
      {"a new file (made by the open, one name)", r, r + L"\\LanQi_lite\\x.log", {kFolder}, 0, 1, PinVerdict::kAllowed},
      {"junction in the middle", r, r + L"\\LanQi_lite\\update\\version.ini", {kFolder, kFolder | kLink}, kFile, 1,
       PinVerdict::kReparsePoint},
      {"junction right below the root", r, r + L"\\LanQi_lite\\update\\version.ini", {kFolder | kLink, kFolder}, kFile,
       1, PinVerdict::kReparsePoint},
      {"read-only junction", r, r + L"\\LanQi_lite\\a.txt", {kFolder | kLink | 0x1}, kFile, 1,
       PinVerdict::kReparsePoint},
      {"symbolic link as the file", r, r + L"\\LanQi_lite\\update\\md5.txt", {kFolder, kFolder}, kFile | kLink, 1,
       PinVerdict::kReparsePoint},
      {"junction as the file", r, r + L"\\LanQi_lite\\update\\md5.txt", {kFolder, kFolder}, kFolder | kLink, 1,
       PinVerdict::kReparsePoint},
      {"hard-linked file", r, r + L"\\LanQi_lite\\update\\custom.ini", {kFolder, kFolder}, kFile, 2,
       PinVerdict::kHardLinked},
      {"folder where the file goes", r, r + L"\\LanQi_lite\\update\\custom.ini", {kFolder, kFolder}, kFolder, 1,
       PinVerdict::kNotAFile},
      {"file where a folder goes", r, r + L"\\LanQi_lite\\update\\custom.ini", {kFolder, kFile}, kFile, 1,
       PinVerdict::kNotAFolder},
      {"leaves the root with ..", r, r + L"\\..\\Local\\x.txt", {kFolder}, kFile, 1, PinVerdict::kBadPath},
      {"leaves the root further down", r, r + L"\\LanQi_lite\\..\\..\\x.txt", {kFolder}, kFile, 1,
       PinVerdict::kBadPath},
      {"dot folder", r, r + L"\\.\\x.txt", {}, kFile, 1, PinVerdict::kBadPath},
      {"three dots (the parent again)", r, r + L"\\...\\x.txt", {}, kFile, 1, PinVerdict::kBadPath},
      {"a sibling with the root's name as prefix", r, r + L"X\\x.txt", {}, kFile, 1, PinVerdict::kBadPath},
      {"another folder", r, L"C:\\Windows\\System32\\x.dll", {}, kFile, 1, PinVerdict::kBadPath},
      {"the root's own name, no file", r, r, {}, kFile, 1, PinVerdict::kBadPath},
      {"a stream of the file", r, r + L"\\LanQi_lite\\version.ini:x", {kFolder}, kFile, 1, PinVerdict::kBadPath},
      {"a device folder", r, r + L"\\CON\\x.txt", {}, kFile, 1, PinVerdict::kBadPath},
      {"a device file with extension", r, r + L"\\LanQi_lite\\nul.txt", {kFolder}, kFile, 1, PinVerdict::kBadPath},
      {"a wildcard", r, r + L"\\LanQi_lite\\*.ini", {kFolder}, kFile, 1, PinVerdict::kBadPath},
      {"no root at all", L"", L"C:\\x\\y.txt", {}, kFile, 1, PinVerdict::kBadPath},
      {"case and slashes of the root ignored", r, L"c:/USERS/u/appdata/roaming/LanQi_lite/x.log", {kFolder}, kFile, 1,
       PinVerdict::kAllowed},
      {"root with its backslash", L"C:\\Users\\u\\AppData\\Local\\Temp\\",
       L"C:\\Users\\u\\AppData\\Local\\Temp\\qvapp\\update.cfg", {kFolder}, kFile, 1, PinVerdict::kAllowed},
      {"doubled separators", r, r + L"\\\\LanQi_lite\\\\x.log", {kFolder}, kFile, 1, PinVerdict::kAllowed},
      {"a folder chain only", r, r + L"\\LanQi_lite\\logs\\misc\\", {kFolder, kFolder, kFolder}, 0, 0,
       PinVerdict::kAllowed},
      {"junction at the end of a folder chain", r, r + L"\\LanQi_lite\\logs\\", {kFolder, kFolder | kLink}, 0, 0,
       PinVerdict::kReparsePoint},
      {"a folder that cannot be opened", r, r + L"\\LanQi_lite\\update\\x.ini", {kFolder}, kFile, 1,
       PinVerdict::kOpenFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WalkAndWrite(c.root, c.path, c.folders, c.file, c.links).verdict, c.verdict);
  }
}

// A plan as text: the folders outermost first, "=" before one opened as it
// is, "+" before one that may be made, "!" after one held sharing write;
// then ": " and the entry.
std::wstring Text(const sys::PinPlan& plan) {
  // The marks can stand together: a folder that may be made and is held sharing write reads
  // "+qvapp!".
  std::wstring text;
  for (const sys::PinStep& step : plan.folders) {
    if (!text.empty()) text += L" > ";
    if (!step.judged) text += L'=';
    if (step.mayCreate) text += L'+';
    text += step.name;
    if (step.sharesWrite) text += L'!';
  }
  // This is added even when there are no folders, so a bare name comes out as " : x.txt", with
  // nothing before the colon.
  if (!plan.leaf.empty()) text += L" : " + plan.leaf;
  return text;
}

// The first list holds the profile in two spellings, the second the roots. Some roots lie inside
// others, Quick Launch in Roaming and Programs in Start Menu, so the outermost and the innermost
// root of a path can differ. The temporary folder is listed by its long and its short name, and a
// chain keeps the spelling its path came with.
const sys::UserPlaces kPlaces = {
    {L"C:\\Users\\u", L"C:\\Users\\ADMINI~1"},
    {kRoaming, L"C:\\Users\\u\\AppData\\Local", L"C:\\Users\\u\\AppData\\Local\\Temp\\",
     L"C:\\Users\\ADMINI~1\\AppData\\Local\\Temp",
     L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch", L"C:\\Users\\u\\Desktop",
     L"C:\\Users\\Public\\Desktop", L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
     L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", L"D:\\redirected\\Desktop", L""},
};

// Every folder from the outermost place a path lies in (the profile, or a
// root outside it) is opened in the one before and judged; folders are made
// only below the innermost root. Outside them the entry's own folder is
// taken as it is.
TEST(PinnedPathRuleTest, WhichFoldersAChainHolds) {
  using sys::PinForm;
  using sys::PinUse;
  struct Case {
    const char* what;
    std::wstring path;
    PinForm form;
    PinUse use;
    // The expected plan in the notation of Text.
    std::wstring plan;
  };
  const Case cases[] = {
      {"the log file: from the profile down", L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\logs\\misc\\install.log",
       PinForm::kEntry, PinUse::kEntry,
       L"C:\\Users\\u! > AppData! > Roaming! > +LanQi_lite > +logs > +misc : install.log"},
      {"its folder", L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\logs\\misc\\", PinForm::kFolder, PinUse::kEntry,
       L"C:\\Users\\u! > AppData! > Roaming! > +LanQi_lite > +logs > +misc"},
      {"the folder form needs no trailing separator", L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite", PinForm::kFolder,
       PinUse::kEntry, L"C:\\Users\\u! > AppData! > Roaming! > +LanQi_lite"},
      {"an entry form ignores a trailing separator", L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\update\\",
       PinForm::kEntry, PinUse::kEntry, L"C:\\Users\\u! > AppData! > Roaming! > +LanQi_lite : update"},
      {"a root pinned as a folder", L"C:\\Users\\u\\Desktop\\", PinForm::kFolder, PinUse::kEntry,
       L"C:\\Users\\u! > Desktop!"},
      {"a shortcut right in a root", L"C:\\Users\\u\\Desktop\\澜启股票.lnk", PinForm::kEntry, PinUse::kEntry,
       L"C:\\Users\\u! > Desktop! : 澜启股票.lnk"},
      {"Quick Launch below roaming data: never made", L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet "
                                                      L"Explorer\\Quick Launch\\澜启股票.lnk",
       PinForm::kEntry, PinUse::kEntry,
       L"C:\\Users\\u! > AppData! > Roaming! > Microsoft! > Internet Explorer! > Quick Launch! : 澜启股票.lnk"},
      {"the temporary folder with its backslash", L"C:\\Users\\u\\AppData\\Local\\Temp\\qvapp\\update.cfg",
       PinForm::kEntry, PinUse::kEntry, L"C:\\Users\\u! > AppData! > Local! > Temp! > +qvapp : update.cfg"},
      {"the temporary folder by its short name", L"C:\\Users\\ADMINI~1\\AppData\\Local\\Temp\\qvapp\\update.cfg",
       PinForm::kEntry, PinUse::kEntry, L"C:\\Users\\ADMINI~1! > AppData! > Local! > Temp! > +qvapp : update.cfg"},
      {"below the profile, below no root", L"C:\\Users\\u\\lanqi\\bin\\lanqi.exe", PinForm::kEntry, PinUse::kEntry,
       L"C:\\Users\\u! > +lanqi > +bin : lanqi.exe"},
      {"a common root outside the profile: judged too", L"C:\\Users\\Public\\Desktop\\澜启股票.lnk", PinForm::kEntry,
       PinUse::kEntry, L"C:\\Users\\Public\\Desktop! : 澜启股票.lnk"},
      {"the common programs from the common start menu down",
       L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\澜启股票\\卸载.lnk", PinForm::kEntry,
       PinUse::kEntry, L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu! > Programs! > +澜启股票 : 卸载.lnk"},
      {"a redirected desktop", L"D:\\redirected\\Desktop\\组\\sub\\澜启股票.lnk", PinForm::kEntry, PinUse::kEntry,
       L"D:\\redirected\\Desktop! > +组 > +sub : 澜启股票.lnk"},
      {"a rename into the folder", L"C:\\Users\\u\\AppData\\Local\\Temp\\qvapp\\lanqi.zip", PinForm::kEntry,
       PinUse::kRenameInto, L"C:\\Users\\u! > AppData! > Local! > Temp! > +qvapp! : lanqi.zip"},
      {"outside: the entry's folder as it is", L"C:\\Program Files\\lanqi\\md5.txt", PinForm::kEntry, PinUse::kEntry,
       L"=C:\\Program Files\\lanqi! : md5.txt"},
      {"outside, a folder", L"D:\\lanqi\\bin\\", PinForm::kFolder, PinUse::kEntry, L"=D:\\lanqi\\bin!"},
      {"outside, at the top of a volume", L"D:\\x.txt", PinForm::kEntry, PinUse::kEntry, L"=D:\\! : x.txt"},
      {"a bare name", L"x.txt", PinForm::kEntry, PinUse::kEntry, L" : x.txt"},
      {"a sibling of the profile", L"C:\\Users\\u2\\x.txt", PinForm::kEntry, PinUse::kEntry, L"=C:\\Users\\u2! : x.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sys::PinPlan plan;
    // A refused plan has no text worth comparing, so the test ends here at the first refused row
    // and the rows after it are not run.
    ASSERT_EQ(sys::PlanPin(kPlaces, c.path, c.form, c.use, plan), PinVerdict::kAllowed);
    EXPECT_EQ(Text(plan), c.plan);
  }
  // Paths that leave no plain entry to pin: one has ".." in the middle, and the other two are the
  // profile and the top of a volume in entry form, where nothing remains for the leaf once the
  // trailing separator is ignored.
  sys::PinPlan plan;
  EXPECT_EQ(sys::PlanPin(kPlaces, L"C:\\Users\\u\\AppData\\..\\x.txt", PinForm::kEntry, PinUse::kEntry, plan),
            PinVerdict::kBadPath);
  EXPECT_EQ(sys::PlanPin(kPlaces, L"C:\\Users\\u\\", PinForm::kEntry, PinUse::kEntry, plan), PinVerdict::kBadPath);
  EXPECT_EQ(sys::PlanPin(kPlaces, L"D:\\", PinForm::kEntry, PinUse::kEntry, plan), PinVerdict::kBadPath);
}

// Below a folder the caller vouches for (the install directory) that
// folder is taken as it is, and every folder below it may be made; all are
// held sharing write, since the swap renames into them.
TEST(PinnedPathRuleTest, BelowAGivenFolder) {
  // One plan object serves all the calls of this test. The second expected text has a single
  // folder and no entry, so PlanPinBelow has to clear what the call before left in it.
  sys::PinPlan plan;
  ASSERT_EQ(sys::PlanPinBelow(L"D:\\lanqi\\", L"D:\\lanqi\\~lanqi_setup_stage\\bin\\x.dll", sys::PinForm::kEntry, plan),
            PinVerdict::kAllowed);
  // The root was given with a trailing backslash and appears here without it. A "~" in a folder
  // name is accepted in a path, unlike in the group names tested further down.
  EXPECT_EQ(Text(plan), L"=D:\\lanqi! > +~lanqi_setup_stage! > +bin! : x.dll");
  ASSERT_EQ(sys::PlanPinBelow(L"D:\\lanqi", L"D:\\lanqi\\", sys::PinForm::kFolder, plan), PinVerdict::kAllowed);
  EXPECT_EQ(Text(plan), L"=D:\\lanqi!");
  // The root itself in entry form has no name below the root to act on; the same folder in folder
  // form, just above, is allowed.
  EXPECT_EQ(sys::PlanPinBelow(L"D:\\lanqi", L"D:\\lanqi", sys::PinForm::kEntry, plan), PinVerdict::kBadPath);
  EXPECT_EQ(sys::PlanPinBelow(L"D:\\lanqi", L"D:\\other\\x", sys::PinForm::kEntry, plan), PinVerdict::kBadPath);
}

// In a per-user place the first folder of the chain is judged like the
// others: a root, the profile or a folder between them that was turned into
// a link refuses the path.
TEST(PinnedPathRuleTest, WhatAPerUserChainMayGoThrough) {
  const std::wstring log = L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\logs\\misc\\install.log";
  struct Case {
    const char* what;
    std::wstring path;
    // Unlike in WalkAndWrite nothing is put in front, so the first value belongs to the profile,
    // or to a root outside it.
    std::vector<std::uint32_t> folders;  // from the first one down
    PinVerdict verdict;
  };
  const Case cases[] = {
      {"plain all the way", log, {kFolder, kFolder, kFolder, kFolder, kFolder, kFolder}, PinVerdict::kAllowed},
      {"the profile is a link", log, {kFolder | kLink, kFolder, kFolder, kFolder, kFolder, kFolder},
       PinVerdict::kReparsePoint},
      {"a folder between the profile and the root", log, {kFolder, kFolder | kLink, kFolder, kFolder, kFolder, kFolder},
       PinVerdict::kReparsePoint},
      {"the root itself", log, {kFolder, kFolder, kFolder | kLink, kFolder, kFolder, kFolder},
       PinVerdict::kReparsePoint},
      {"an emptied folder below the root", log, {kFolder, kFolder, kFolder, kFolder, kFolder, kFolder | kLink},
       PinVerdict::kReparsePoint},
      {"a common root that is a link", L"C:\\Users\\Public\\Desktop\\a.lnk", {kFolder | kLink},
       PinVerdict::kReparsePoint},
      {"a file for the root", L"C:\\Users\\Public\\Desktop\\a.lnk", {kFile}, PinVerdict::kNotAFolder},
      {"a root that cannot be opened", L"C:\\Users\\Public\\Desktop\\a.lnk", {}, PinVerdict::kOpenFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sys::PinPlan plan;
    const PinVerdict planned = sys::PlanPin(kPlaces, c.path, sys::PinForm::kEntry, sys::PinUse::kEntry, plan);
    // The file is a plain one with a single name, so whatever is refused here is refused because
    // of a folder.
    const Walk walk = WalkPlanned(plan, planned, c.folders, kFile, 1);
    EXPECT_EQ(walk.verdict, c.verdict);
    // The first step is a full path and the rest are single names, since each is opened in the
    // folder before it. The expected list belongs to the log path, so another allowed row with a
    // different path would need its own list.
    if (c.verdict == PinVerdict::kAllowed) {
      EXPECT_EQ(walk.opened, (std::vector<std::wstring>{L"C:\\Users\\u", L"AppData", L"Roaming", L"LanQi_lite", L"logs",
                                                        L"misc"}));
    }
  }
}

// Only a reparse point that stands for another name is a link: a synced
// folder's placeholder keeps its own, and a desktop inside it works.
TEST(PinnedPathRuleTest, WhichReparsePointsAreLinks) {
  struct Case {
    const char* what;
    std::uint32_t attributes;
    std::uint32_t tag;
    PinVerdict verdict;
  };
  // What counts is the name surrogate bit of the tag, 0x20000000. It is set in 0xA0000003,
  // 0xA000000C and 0x20000099, and clear in 0x9000601A, so the cloud folder passes. With the
  // reparse attribute set and tag 0 the kind of link is unknown, and the folder is refused. A
  // placeholder without the directory bit gets past the link check and still fails as not being a
  // folder.
  const Case cases[] = {
      {"a plain folder", kFolder, 0, PinVerdict::kAllowed},
      {"a junction or mount point", kFolder | kLink, 0xA0000003, PinVerdict::kReparsePoint},
      {"a symbolic link", kFolder | kLink, 0xA000000C, PinVerdict::kReparsePoint},
      {"another name surrogate", kFolder | kLink, 0x20000099, PinVerdict::kReparsePoint},
      {"a tag that could not be read", kFolder | kLink, 0, PinVerdict::kReparsePoint},
      {"a cloud file's placeholder folder", kFolder | kLink, 0x9000601A, PinVerdict::kAllowed},
      {"a cloud placeholder that is a file", kLink, 0x9000001A, PinVerdict::kNotAFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sys::FolderVerdict(c.attributes, c.tag), c.verdict) << c.what;
  }
}

// A deletion opens the entry without following it: a link goes as the link,
// so only its kind matters.
TEST(PinnedPathRuleTest, WhatADeletionMayRemove) {
  struct Case {
    std::uint32_t attributes;
    // What the caller means to remove. The entry has to be of that kind, or the deletion is
    // refused.
    bool wantFolder;
    PinVerdict verdict;
  };
  // A file that is a link is allowed here, although WriteTargetVerdict refuses it. A junction has
  // the directory bit, so it counts as a folder: it can be removed when a folder is wanted and
  // gives kNotAFile otherwise.
  const Case cases[] = {
      {kFile, false, PinVerdict::kAllowed},
      {kFile | kLink, false, PinVerdict::kAllowed},
      {kFolder | kLink, false, PinVerdict::kNotAFile},
      {kFolder, false, PinVerdict::kNotAFile},
      {kFolder, true, PinVerdict::kAllowed},
      {kFolder | kLink, true, PinVerdict::kAllowed},
      {kFile, true, PinVerdict::kNotAFolder},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the message identifies one by its attributes, printed in decimal
    // (kFile shows as 32), and the wanted kind.
    EXPECT_EQ(sys::DeleteTargetVerdict(c.attributes, c.wantFolder), c.verdict) << c.attributes << " " << c.wantFolder;
  }
}

TEST(PinnedPathRuleTest, LongestAndOutermostRootThePathLiesBelow) {
  const std::vector<std::wstring> roots = {kRoaming, L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch",
                                           L"C:\\Temp\\", L"C:\\Users\\u\\Desktop"};
  struct Case {
    std::wstring path;
    std::wstring longest;
    std::wstring outermost;
  };
  const Case cases[] = {
      {L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\update\\md5.txt", kRoaming, kRoaming},
      {L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\a.lnk", roots[1], kRoaming},
      {L"c:\\temp\\qvapp\\update.cfg", L"C:\\Temp\\", L"C:\\Temp\\"},
      {L"C:\\Users\\u\\Desktop2\\a.lnk", L"", L""},
      {L"C:\\Users\\u\\Desktop", L"", L""},
      {L"C:\\Program Files\\lanqi\\md5.txt", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(sys::LongestRootOf(roots, c.path), c.longest);
    EXPECT_EQ(sys::OutermostRootOf(roots, c.path), c.outermost);
  }
}

// The separator stays with the directory part, so joining the two parts gives the path back. A
// path ending in a separator has an empty leaf, and a bare name has an empty directory.
TEST(PinnedPathRuleTest, DirectoryAndLeaf) {
  EXPECT_EQ(sys::DirectoryPartOf(L"C:\\a\\b.txt"), L"C:\\a\\");
  EXPECT_EQ(sys::LeafNameOf(L"C:\\a\\b.txt"), L"b.txt");
  EXPECT_EQ(sys::DirectoryPartOf(L"C:\\a\\"), L"C:\\a\\");
  EXPECT_EQ(sys::LeafNameOf(L"C:\\a\\"), L"");
  EXPECT_EQ(sys::DirectoryPartOf(L"b.txt"), L"");
}

// OldName (and NewName) name a start-menu group that is deleted: "CON" would
// open a device, "PROGRA~1" could be the short name of Programs.
TEST(ClientNamesTest, GroupNamesRefuseDevicesAndShortAliases) {
  struct Case {
    std::wstring name;
    bool device;
    bool group;
  };
  // Only the part before the first dot decides, without trailing spaces and whatever its case:
  // "nul.tar.gz" and "CON .txt" are devices. COM and LPT need exactly one digit from 1 to 9, or a
  // superscript one, so COM10 and LPT0 are plain names. The rows with false twice are no devices
  // but are refused as groups for another reason, such as a "~", a separator, a wildcard or being
  // empty.
  const Case cases[] = {
      {L"澜启股票", false, true},
      {L"Programs", false, true},  // a plain name: its contents decide (ShellTest)
      {L"CONSOLE", false, true},
      {L"COM10", false, true},
      {L"LPT0", false, true},
      {L"ACON", false, true},
      {L"CON", true, false},
      {L"con", true, false},
      {L"Con.lnk", true, false},
      {L"CON .txt", true, false},
      {L"PRN", true, false},
      {L"AUX", true, false},
      {L"NUL", true, false},
      {L"nul.tar.gz", true, false},
      {L"COM1", true, false},
      {L"com9", true, false},
      {L"LPT1", true, false},
      {L"LPT9.txt", true, false},
      {L"COM\u00b9", true, false},
      {L"LPT\u00b3", true, false},
      {L"CONIN$", true, false},
      {L"conout$", true, false},
      {L"PROGRA~1", false, false},
      {L"澜启~1", false, false},
      {L"~", false, false},
      {L"", false, false},
      {L".", false, false},
      {L"..", false, false},
      {L"a\\b", false, false},
      {L"a/b", false, false},
      {L"*", false, false},
      {L"a?", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(sys::IsReservedDeviceName(c.name), c.device);
    // Every row that is a device expects false here, so IsUsableGroupName has to refuse devices by
    // itself.
    EXPECT_EQ(sys::IsUsableGroupName(c.name), c.group);
  }
}

TEST(TreeEntryTest, WhatAGroupMayHoldToBeDeleted) {
  struct Case {
    const wchar_t* name;
    std::uint32_t attributes;
    // The caller's finding about what a subfolder holds. It alone decides the two rows for "old",
    // and the file rows pass false.
    bool folderOfShortcuts;
    bool passes;
  };
  // "." and ".." pass because a folder listing returns them, and refusing them would rule out any
  // group. The extension is the last one, in any case, and needs a name before it, so "a.lnk.txt"
  // and ".lnk" fail. The link bit refuses an entry even when its name or its contents would pass.
  const Case cases[] = {
      {L".", kFolder, false, true},
      {L"..", kFolder, false, true},
      {L"澜启股票.lnk", kFile, false, true},
      {L"卸载.LNK", kFile, false, true},
      {L"site.url", kFile, false, true},
      {L"old", kFolder, true, true},
      {L"old", kFolder, false, false},
      {L"desktop.ini", kFile, false, false},
      {L"lanqi.exe", kFile, false, false},
      {L".lnk", kFile, false, false},
      {L"lnk", kFile, false, false},
      {L"a.lnk.txt", kFile, false, false},
      {L"linked.lnk", kFile | kLink, false, false},
      {L"junction", kFolder | kLink, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::IsShortcutGroupEntry(c.name, c.attributes, c.folderOfShortcuts), c.passes)
        << testing::PrintToString(std::wstring(c.name));
  }
}

}  // namespace
