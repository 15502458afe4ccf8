// Which entries a write or a deletion in a per-user folder may pass through,
// and how the folders on the way are opened and held: the rule behind
// PinnedPath (sys/pinned_path.h), without Windows calls so it is tested on
// the host. A user can plant a junction, symbolic link or mount point in the
// folders of their own profile; an elevated write that followed one would
// land wherever the user chose.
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

// A name that may be one component: a usable name (sys/client_names.h) that
// is no device name.
bool IsPlainName(const std::wstring& name);

// path up to its last separator (included), and the name after it.
std::wstring DirectoryPartOf(const std::wstring& path);
std::wstring LeafNameOf(const std::wstring& path);

// A reparse tag whose entry stands for another name: a junction, mount point
// or symbolic link (the name-surrogate bit), or a tag that could not be read.
// Other tags keep the entry's own name (a cloud file's placeholder folder, as
// a desktop inside a synced folder has; a deduplicated file).
bool IsLinkReparseTag(std::uint32_t reparseTag);

// A folder of the chain: a real folder, or one whose reparse tag is no link.
PinVerdict FolderVerdict(std::uint32_t attributes, std::uint32_t reparseTag = 0);
// The file about to be written: a plain file with this one name.
PinVerdict WriteTargetVerdict(std::uint32_t attributes, std::uint32_t links);
// The entry about to be deleted: a link is removed as the link itself (it is
// opened without being followed), so only its kind must be the expected one.
PinVerdict DeleteTargetVerdict(std::uint32_t attributes, bool wantFolder);

// The longest and the shortest of roots that path lies below
// (ComponentsBelowRoot's matching), or "" when none.
std::wstring LongestRootOf(const std::vector<std::wstring>& roots, const std::wstring& path);
std::wstring OutermostRootOf(const std::vector<std::wstring>& roots, const std::wstring& path);

// Where the per-user chains start: the user's profile folder and the
// per-user roots (application data, the temporary folder, desktops, start
// menus, programs folders, Quick Launch) that exist, each in every form its
// path is written in (long names, and 8.3 names as %TEMP% often has them).
struct UserPlaces {
  std::vector<std::wstring> profile;
  std::vector<std::wstring> roots;
};

// One folder of a pinned chain.
struct PinStep {
  // The first folder of a chain: its full path, opened by path. Every other
  // one: its name, opened in the folder before it through that folder's
  // handle, so nothing above it is looked up by name again.
  std::wstring name;
  // Opened without following a link and refused unless a real folder. Only
  // the first folder of a chain below a folder the caller vouches for (the
  // install directory, the package's stage) is opened as it is.
  bool judged = true;
  // Made when missing, when the pin makes folders: below the innermost
  // per-user root (never the roots themselves or what lies above them), or
  // below the caller's folder.
  bool mayCreate = false;
  // Held sharing write. The folders below the innermost per-user root are
  // held without, where Windows allows: then nobody can rename or link an
  // entry into them meanwhile, since both open the folder for writing. The
  // roots and what lies above them are the user's other programs' too, which
  // rename into them (a file saved by rename into the profile or onto the
  // desktop); what the hold keeps out there, a rename or removal of the folder
  // itself, takes delete sharing, which no folder of a chain gives. A rename
  // of ours into a folder needs the sharing (the staged download's), and so
  // do the folders of the install directory, which the swap renames into.
  bool sharesWrite = false;
};

struct PinPlan {
  std::vector<PinStep> folders;  // outermost first; none for a bare name in the current directory
  std::wstring leaf;             // the entry in the last folder; empty when that folder itself is pinned
};

// kEntry: the last component of path is the entry, the ones before it its
// folders (a trailing separator changes nothing). kFolder: every component is
// a folder, the last one held with the others.
enum class PinForm { kEntry, kFolder };
// kRenameInto: an entry is renamed into the last folder (held sharing write).
enum class PinUse { kEntry, kRenameInto };

// A path in a per-user place (below the profile or a root): the chain starts
// at the outermost of them that path lies below and every folder of it is
// judged, that first one too; only the folders below the innermost root may
// be made. Elsewhere (the install directory) the entry's folder is taken as
// it is and only the entry itself is checked. kBadPath for a component that
// is no plain name, or an entry form without an entry.
PinVerdict PlanPin(const UserPlaces& places, const std::wstring& path, PinForm form, PinUse use, PinPlan& plan);
// Below root, a folder the caller vouches for: root is taken as it is, every
// folder below it judged and made when missing.
PinVerdict PlanPinBelow(const std::wstring& root, const std::wstring& path, PinForm form, PinPlan& plan);

// Opens (or makes) one folder of the chain, through the handle of the one
// before it, and tells its attributes; false when it cannot.
using StepOpener = std::function<bool(const PinStep& step, std::uint32_t& attributes, std::uint32_t& reparseTag)>;
// Opens the folders of plan outermost first and judges what each tells;
// stops at the first refusal.
PinVerdict WalkPlan(const PinPlan& plan, const StepOpener& open);

}  // namespace sys
