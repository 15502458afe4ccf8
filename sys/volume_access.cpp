#include "sys/volume_access.h"

namespace sys {

VolumeAccessLists JudgeVolume(bool read, std::uint32_t flags) {
  if (!read) return VolumeAccessLists::kUnreadable;
  return (flags & kVolumePersistentAcls) != 0 ? VolumeAccessLists::kKept : VolumeAccessLists::kNone;
}

}  // namespace sys
