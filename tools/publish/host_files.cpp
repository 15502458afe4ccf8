// The parts of host_files.h that are the same on every system.
#include "tools/publish/host_files.h"

#include <utility>

namespace publish {

// other is left empty, so the handle has one owner and is closed once. The one held before is
// closed by reset.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

// Gives up the handle without closing it; closing becomes the caller's task.
std::intptr_t FileHandle::release() { return std::exchange(value_, kNone); }

bool ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& missing,
                   std::string& error) {
  InputFile file;
  missing = false;
  if (!file.Open(path, error)) {
    missing = file.missing();
    return false;
  }
  if (file.Size() > maxBytes) {
    error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  // Read into a local string, so bytes keeps its old content on failure. A file that has shrunk
  // since Open makes ReadAt fail.
  std::string read(static_cast<std::size_t>(file.Size()), '\0');
  if (!file.ReadAt(0, read.data(), read.size())) {
    error = path + ": read error";
    return false;
  }
  bytes = std::move(read);
  return true;
}

namespace {

bool WriteWhole(const std::string& path, std::string_view bytes, bool exclusive, bool ownerOnly, std::string& error) {
  OutputFile file;
  if (!file.Create(path, exclusive, ownerOnly, error)) return false;
  if (!file.WriteAt(0, bytes.data(), bytes.size())) {
    error = path + ": write error";
    // Close reports into a string of its own, so the write error stays in error. The file is
    // closed before it is removed because Windows would not delete it while this handle is open.
    std::string ignored;
    file.Close(ignored);
    RemoveFile(path);
    return false;
  }
  return file.Close(error);
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes, bool ownerOnly, std::string& error) {
  return WriteWhole(path, bytes, true, ownerOnly, error);
}

bool WritePart(const std::string& path, std::string_view bytes, std::string& error) {
  // Not exclusive: a .part left by an interrupted run is emptied and written again.
  return WriteWhole(path + std::string(kPartSuffix), bytes, false, false, error);
}

}  // namespace publish
