// What the installer's own reader finds in a package: whether it opens,
// whether every entry decodes with a good CRC, the unpacked size, and
// whether bin\lanqi.exe is there.
#pragma once

#include <cstdint>
#include <string>

#include "zip/zip_archive.h"
#include "zip/zip_source.h"

namespace publish {

struct PackageContents {
  zip::OpenStatus open = zip::OpenStatus::kNoEndRecord;
  std::uint32_t entries = 0;
  std::uint64_t unpacked = 0;  // the entries' declared sizes
  bool holdsClient = false;    // bin\lanqi.exe, a file
  std::string damage;          // the first entry that fails, and why; "" when none does
};

PackageContents InspectPackage(zip::ZipSource& source);

// Why ZipArchive::Open refused an archive, for a check's line.
const char* OpenStatusText(zip::OpenStatus status);

}  // namespace publish
