/*
 * Decides from path text and attribute bits whether a write or deletion may go ahead, and leaves
 * the opening to the caller. WalkFolders splits the path below its root into checked names, has
 * the callback open each folder and judges the attributes it reports. The write and delete
 * verdicts are separate calls for the final entry, which the walk leaves out. Nothing is kept
 * between calls.
 */
#include "sys/pinned_path_rule.h"

#include <cwctype>

#include "sys/client_names.h"
#include "sys/tree_entry.h"

namespace sys {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithoutTrailingSeparators(std::wstring text) {
  while (!text.empty() && IsSeparator(text.back())) text.pop_back();
  return text;
}

bool SameIgnoringCase(wchar_t a, wchar_t b) {
  if (IsSeparator(a) && IsSeparator(b)) return true;
  return std::towupper(a) == std::towupper(b);
}

// Index just past root's text at the start of path, when path lies below it.
bool RootPrefixEnd(const std::wstring& root, const std::wstring& path, std::size_t& end) {
  const std::wstring base = WithoutTrailingSeparators(root);
  if (base.empty() || path.size() <= base.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!SameIgnoringCase(base[i], path[i])) return false;
  }
  // The match must end at a separator: C:\Users\ab is not below C:\Users\a, although the text
  // starts the same.
  if (!IsSeparator(path[base.size()])) return false;
  end = base.size();
  return true;
}

std::size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

bool Has(std::uint32_t attributes, std::uint32_t bit) { return (attributes & bit) != 0; }

}  // namespace

bool ComponentsBelowRoot(const std::wstring& root, const std::wstring& path, std::vector<std::wstring>& components) {
  components.clear();
  std::size_t at = 0;
  if (!RootPrefixEnd(root, path, at)) return false;
  while (at < path.size()) {
    while (at < path.size() && IsSeparator(path[at])) ++at;
    std::size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > at) {
      std::wstring name = path.substr(at, end - at);
      // One bad name refuses the whole path. The names before it stay in components, so use the
      // list only after true.
      if (!IsUsableClientName(name) || IsReservedDeviceName(name)) return false;
      components.push_back(std::move(name));
    }
    at = end;
  }
  return true;
}

std::wstring DirectoryPartOf(const std::wstring& path) {
  const std::size_t at = LastSeparator(path);
  return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring LeafNameOf(const std::wstring& path) {
  const std::size_t at = LastSeparator(path);
  return at == std::wstring::npos ? path : path.substr(at + 1);
}

PinVerdict FolderVerdict(std::uint32_t attributes) {
  // Tested before the directory bit because a junction carries both bits and would otherwise pass
  // as a real folder.
  if (Has(attributes, kAttributeReparsePoint)) return PinVerdict::kReparsePoint;
  if (!Has(attributes, kAttributeDirectory)) return PinVerdict::kNotAFolder;
  return PinVerdict::kAllowed;
}

PinVerdict WriteTargetVerdict(std::uint32_t attributes, std::uint32_t links) {
  if (Has(attributes, kAttributeReparsePoint)) return PinVerdict::kReparsePoint;
  if (Has(attributes, kAttributeDirectory)) return PinVerdict::kNotAFile;
  // A second name would let the write change a file the user could only read.
  if (links > 1) return PinVerdict::kHardLinked;
  return PinVerdict::kAllowed;
}

PinVerdict DeleteTargetVerdict(std::uint32_t attributes, bool wantFolder) {
  const bool folder = Has(attributes, kAttributeDirectory);
  // A junction has the directory bit, so it can be deleted only with wantFolder true.
  if (folder != wantFolder) return wantFolder ? PinVerdict::kNotAFolder : PinVerdict::kNotAFile;
  return PinVerdict::kAllowed;
}

PinVerdict WalkFolders(const std::wstring& root, const std::wstring& path, const FolderOpener& open) {
  std::vector<std::wstring> names;
  if (!ComponentsBelowRoot(root, path, names)) return PinVerdict::kBadPath;
  // The last name is the file unless path ends with a separator.
  if (!names.empty() && !IsSeparator(path.back())) names.pop_back();
  std::wstring folder = WithoutTrailingSeparators(root);
  // A parent is handed to open before its child, so a callback that keeps its handles holds the
  // parent while the child is opened. With root C:\r, the path C:\r\a\b\f.txt gives C:\r\a, then
  // C:\r\a\b; C:\r\f.txt gives no call and is allowed.
  for (const std::wstring& name : names) {
    folder += L'\\';
    folder += name;
    std::uint32_t attributes = 0;
    if (!open(folder, attributes)) return PinVerdict::kOpenFailed;
    const PinVerdict verdict = FolderVerdict(attributes);
    if (verdict != PinVerdict::kAllowed) return verdict;
  }
  return PinVerdict::kAllowed;
}

std::wstring LongestRootOf(const std::vector<std::wstring>& roots, const std::wstring& path) {
  std::wstring best;
  for (const std::wstring& root : roots) {
    std::size_t end = 0;
    if (RootPrefixEnd(root, path, end) && WithoutTrailingSeparators(root).size() > WithoutTrailingSeparators(best).size()) {
      best = root;
    }
  }
  return best;
}

}  // namespace sys
