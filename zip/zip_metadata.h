// Windows attributes and times of an entry, derived from its central record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zip {

// Windows file attribute bits, spelled out so this stays free of <windows.h>.
constexpr std::uint32_t kAttrReadOnly = 0x01;
constexpr std::uint32_t kAttrHidden = 0x02;
constexpr std::uint32_t kAttrSystem = 0x04;
constexpr std::uint32_t kAttrDirectory = 0x10;
constexpr std::uint32_t kAttrArchive = 0x20;

// MS-DOS, OS/2 HPFS, VFAT and NTFS hosts store MS-DOS attributes in the low
// byte; every other host stores a Unix mode in the upper 16 bits.
std::uint32_t WindowsAttributes(std::uint16_t versionMadeBy, std::uint32_t externalAttributes);

// Local time as stored: year from 1980, seconds in steps of 2. Not validated.
struct DosDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
DosDateTime DecodeDosDateTime(std::uint16_t date, std::uint16_t time);

// UTC file times (100 ns units since 1601) from an extended-timestamp block.
struct ExtendedTimes {
  std::optional<std::uint64_t> lastWrite;
  std::optional<std::uint64_t> lastAccess;
  std::optional<std::uint64_t> creation;
};
// Looks for the "UT" block in a central extra field. A value is taken when its
// flag is set and its four bytes lie inside the block: central blocks written
// by common tools carry the flags of the local block but only the write time.
ExtendedTimes ReadExtendedTimes(const std::string& extra);

std::uint64_t UnixTimeToFileTime(std::int32_t seconds);

}  // namespace zip
