// What giving the install directory a program folder's access list does
// with each entry found below it (ProtectProgramFolder,
// sys/protected_folder.h). No Windows API, so it is tested on the host.
#pragma once

#include <cstdint>

namespace sys {

enum class ProtectAction {
  kLeave,        // a junction, symbolic link or mount point: neither entered nor changed
  kProtect,      // a file with this one name: it gets the list
  kProtectTree,  // a real folder: it gets the list, then its entries are judged
  // A file with another name elsewhere. Its access list is that other file's
  // too: setting it would make a file anywhere (one only administrators may
  // read, say) readable by Users. The client's own files are each made new,
  // with one name, so this name is a planted one: it is removed (by the
  // handle it was judged by, which leaves the other name, its bytes and its
  // list as they were), and a name that cannot be removed refuses the folder.
  kRemoveName,
};

// attributes and links as read by the entry's own handle.
ProtectAction ActionForProtectedEntry(std::uint32_t attributes, std::uint32_t links);

}  // namespace sys
