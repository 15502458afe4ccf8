/*
 * Turns the host-dependent attributes and the times of a central record into Windows terms. No
 * state is kept between calls. Extended timestamps go from Unix seconds to file times as they are
 * read, and one that is missing or cut off is left empty, not reported as an error.
 */
#include "zip/zip_metadata.h"

#include <algorithm>

#include "zip/zip_records.h"

namespace zip {

namespace {

constexpr std::uint16_t kExtendedTimestampTag = 0x5455;  // "UT"
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;

bool IsDosHost(std::uint8_t host) { return host == 0 || host == 7 || host == 11 || host == 14; }

}  // namespace

std::uint32_t WindowsAttributes(std::uint16_t versionMadeBy, std::uint32_t externalAttributes) {
  if (IsDosHost(static_cast<std::uint8_t>(versionMadeBy >> 8))) {
    return externalAttributes & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive);
  }
  constexpr std::uint32_t kUnixDirectory = 1u << 30;   // S_IFDIR << 16
  constexpr std::uint32_t kUnixOwnerWrite = 1u << 23;  // S_IWUSR << 16
  std::uint32_t attributes = kAttrArchive;
  if (externalAttributes & kUnixDirectory) attributes |= kAttrDirectory;
  // A regular file of mode 0644 has owner write set and ends up as archive only; mode 0444 gains
  // read-only as well.
  if (!(externalAttributes & kUnixOwnerWrite)) attributes |= kAttrReadOnly;
  return attributes;
}

DosDateTime DecodeDosDateTime(std::uint16_t date, std::uint16_t time) {
  DosDateTime t;
  // Date 0x5A21 splits into 45, 1 and 1, which is 1 January 2025.
  t.year = 1980 + (date >> 9);
  t.month = (date >> 5) & 0x0f;
  t.day = date & 0x1f;
  t.hour = time >> 11;
  t.minute = (time >> 5) & 0x3f;
  t.second = (time & 0x1f) * 2;
  return t;
}

std::uint64_t UnixTimeToFileTime(std::int32_t seconds) {
  // The earliest 32-bit time is still after 1601, so the sum stays positive.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(seconds) * static_cast<std::int64_t>(kTicksPerSecond) +
                                    static_cast<std::int64_t>(kUnixEpochAsFileTime));
}

ExtendedTimes ReadExtendedTimes(const std::string& extra) {
  ExtendedTimes times;
  const std::size_t length = extra.size();
  if (length < 5) return times;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(extra.data());
  // The bound leaves room for the four-byte block header and the flags byte after it, so both can
  // be read.
  for (std::size_t start = 0; start + 4 < length; start += std::size_t{Le16(bytes + start + 2)} + 4) {
    if (Le16(bytes + start) != kExtendedTimestampTag) continue;
    const std::size_t blockEnd = std::min(length, start + 4 + Le16(bytes + start + 2));
    const std::uint8_t flags = bytes[start + 4];
    std::size_t at = start + 5;
    std::optional<std::uint64_t>* slots[] = {&times.lastWrite, &times.lastAccess, &times.creation};
    for (int bit = 0; bit < 3; ++bit) {
      // A clear flag has no bytes in the block, so the read position stays put.
      if (!(flags & (1u << bit))) continue;
      // With flags 3 and block size 5, the write time ends at start + 9 and fits; the access time
      // would end at start + 13 and stays empty.
      if (at + 4 > blockEnd) break;
      *slots[bit] = UnixTimeToFileTime(static_cast<std::int32_t>(Le32(bytes + at)));
      at += 4;
    }
    break;
  }
  return times;
}

}  // namespace zip
