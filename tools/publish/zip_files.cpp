/*
 * Serves positioned reads for the ZIP reader from an input file, keeping a range past the end
 * apart from a failed read.
 */
#include "tools/publish/zip_files.h"

namespace publish {

zip::ReadStatus FileZipSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // Subtracting after the offset check avoids the wraparound that offset + size could hit.
  if (offset > file_.Size() || size > file_.Size() - offset) return zip::ReadStatus::kEndOfData;
  return file_.ReadAt(offset, buffer, size) ? zip::ReadStatus::kOk : zip::ReadStatus::kIoError;
}

}  // namespace publish
