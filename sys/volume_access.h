// Whether a volume keeps access lists: on FAT32 or exFAT every file is open
// to every user whatever the installer asks for, so nothing that runs
// elevated later may be installed there. No Windows API, so the rule is
// tested on the host as a table.
#pragma once

#include <cstdint>

namespace sys {

// FILE_PERSISTENT_ACLS of GetVolumeInformation's flags.
inline constexpr std::uint32_t kVolumePersistentAcls = 0x00000008;

enum class VolumeAccessLists {
  kKept,        // NTFS, ReFS
  kNone,        // FAT, FAT32, exFAT, UDF, CDFS, ...
  kUnreadable,  // the file system cannot be read (unformatted, locked, gone)
};

// read: the system answered for the volume; flags: its answer.
VolumeAccessLists JudgeVolume(bool read, std::uint32_t flags);

}  // namespace sys
