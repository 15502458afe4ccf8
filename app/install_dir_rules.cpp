#include "app/install_dir_rules.h"

#include "app/text_util.h"
#include "sys/folder_owner.h"
#include "sys/tree_entry.h"

namespace app {

namespace {

// The two separators must stay in front: IsValidInstallPath skips them with substr(2).
constexpr std::wstring_view kForbiddenInName = L"\\/:*?\"<>|";

std::wstring_view LastComponent(std::wstring_view text) {
  const std::size_t slash = text.rfind(L'\\');
  return slash == std::wstring_view::npos ? text : text.substr(slash + 1);
}

std::wstring WithProductFolder(std::wstring_view text) {
  std::wstring result(text);
  if (!EqualsIgnoreAsciiCase(LastComponent(text), kProductFolder)) {
    result += L'\\';
    result += kProductFolder;
  }
  return result;
}

}  // namespace

bool IsValidInstallPath(std::wstring_view text, const std::vector<DriveInfo>& drives) {
  std::wstring t = AsciiUpper(text);
  for (wchar_t& c : t) {
    // Done before the checks, so that a mixed pair such as \/ is also caught as a doubled
    // separator.
    if (c == L'/') c = L'\\';
  }
  if (t.size() < 2 || t[1] != L':') return false;
  if (t.size() >= 3 && t[2] != L'\\') return false;
  if (t.find(L"\\\\") != std::wstring::npos) return false;
  if (t[0] < L'A' || t[0] > L'Z') return false;

  bool known = false;
  for (const DriveInfo& drive : drives) {
    if (!drive.name.empty() && AsciiUpper(drive.name.substr(0, 1))[0] == t[0]) {
      known = true;
      break;
    }
  }
  if (!known) return false;

  // Separators are gone after the split, so only the other seven can remain.
  const std::wstring_view rest = t.size() > 3 ? std::wstring_view(t).substr(3) : std::wstring_view();
  // The drive's own colon lies before rest, so a colon found here is a second one: D:\a:b is
  // refused.
  return rest.find_first_of(kForbiddenInName.substr(2)) == std::wstring_view::npos;
}

std::wstring AppendProductFolder(std::wstring_view text) {
  if (text.empty()) return std::wstring();
  if (text.back() == L'\\') {
    if (text.size() <= 3) return std::wstring(text) + kProductFolder;
    return WithProductFolder(text.substr(0, text.size() - 1));
  }
  if (text.size() <= 2) return std::wstring(text) + L'\\' + kProductFolder;
  return WithProductFolder(text);
}

std::wstring BrowsedInstallDir(std::wstring_view chosenFolder) {
  return JoinPath(chosenFolder, kProductFolder);
}

std::vector<std::wstring> FoldersToProtect(const std::vector<std::wstring>& chain, const std::vector<bool>& existed) {
  std::vector<std::wstring> folders;
  // The two lists are read in pairs, so lists of different lengths give an empty result.
  if (chain.empty() || existed.size() != chain.size()) return folders;
  const bool earlierInstallation = EqualsIgnoreAsciiCase(LastComponent(chain.back()), kProductFolder);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // For D:\Games and D:\Games\lanqi, both already there, only the second is listed. If the last
    // folder were D:\Games\Tools and existed, nothing would be.
    if (!existed[i] || (i + 1 == chain.size() && earlierInstallation)) folders.push_back(chain[i]);
  }
  return folders;
}

std::optional<InstallDirRefusal> RefuseInstallDir(const InstallDirFacts& facts, bool existed, const std::wstring& path) {
  const std::wstring method = L"[CMainFrame::StartInstall] ";
  const std::wstring at = L": " + path;
  if (facts.openError != 0) {
    return InstallDirRefusal{facts.openError, method + L"install directory not held, errCode=" +
                                                  std::to_wstring(static_cast<std::int32_t>(facts.openError)) + at};
  }
  if (!facts.plainFolder) {
    return InstallDirRefusal{sys::kErrorReparsePointEncountered,
                             method + L"install directory is a link or no folder, refused" + at};
  }
  switch (facts.volume) {
    case sys::VolumeAccessLists::kKept:
      break;
    case sys::VolumeAccessLists::kNone:
      return InstallDirRefusal{kErrorNoAccessLists, method + L"the volume keeps no access lists (" + facts.fileSystem +
                                                        L"), refused" + at};
    case sys::VolumeAccessLists::kUnreadable:
      return InstallDirRefusal{kErrorVolumeUnreadable, method + L"the volume's file system cannot be read, refused" + at};
  }
  if (existed && !sys::IsTrustedFolderOwner(facts.owner, facts.systemFolderOwner, facts.ownAccount)) {
    return InstallDirRefusal{kErrorForeignOwner,
                             method + L"install directory owned by " + (facts.owner.empty() ? L"nobody known" : facts.owner) +
                                 L", not by Administrators, SYSTEM or TrustedInstaller, refused" + at};
  }
  return std::nullopt;
}

}  // namespace app
