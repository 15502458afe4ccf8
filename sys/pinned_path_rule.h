// Which entries a write or a deletion in a per-user folder may pass through:
// the rule behind PinnedPath (sys/pinned_path.h), without Windows calls so it
// is tested on the host. A user can plant a junction, symbolic link or mount
// point in the folders of their own profile; an elevated write that followed
// one would land wherever the user chose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sys {

// FILE_ATTRIBUTE_DIRECTORY and FILE_ATTRIBUTE_REPARSE_POINT are in tree_entry.h.

enum class PinVerdict {
  kAllowed,
  kBadPath,       // not below the root, or a component that is not a plain name ("..", a stream, a wildcard)
  kReparsePoint,  // a junction, symbolic link or mount point on the way
  kNotAFolder,    // a file where a folder of the chain must be
  kNotAFile,      // a folder where the file must be
  kHardLinked,    // the file to be written has another name elsewhere
  kOpenFailed,    // a folder could not be opened or made (the system's error tells why)
};

// The components of path below root, outermost first, without empty ones.
// Case is ignored when matching the root; "\" and "/" both separate. False
// when path does not lie below root (at a separator) or a component is not a
// plain name (sys/client_names.h: ".", "..", ':' of a stream, wildcards, a
// device name).
bool ComponentsBelowRoot(const std::wstring& root, const std::wstring& path, std::vector<std::wstring>& components);

// path up to its last separator (included), and the name after it.
std::wstring DirectoryPartOf(const std::wstring& path);
std::wstring LeafNameOf(const std::wstring& path);

// A folder between the root and the final entry: a real folder only.
PinVerdict FolderVerdict(std::uint32_t attributes);
// The file about to be written: a plain file with this one name.
PinVerdict WriteTargetVerdict(std::uint32_t attributes, std::uint32_t links);
// The entry about to be deleted: a link is removed as the link itself (it is
// opened without being followed), so only its kind must be the expected one.
PinVerdict DeleteTargetVerdict(std::uint32_t attributes, bool wantFolder);

// Opens (or makes) one folder of the chain and tells its attributes; false
// when it cannot.
using FolderOpener = std::function<bool(const std::wstring& folderPath, std::uint32_t& attributes)>;
// Walks the folders of path's directory part below root, outermost first,
// handing each full folder path to open and judging what it tells; stops at
// the first refusal. The root itself is neither opened nor judged: folder
// redirection may legitimately make it a link.
PinVerdict WalkFolders(const std::wstring& root, const std::wstring& path, const FolderOpener& open);

// The longest of roots that path lies below (ComponentsBelowRoot's matching),
// or "" when none.
std::wstring LongestRootOf(const std::vector<std::wstring>& roots, const std::wstring& path);

}  // namespace sys
