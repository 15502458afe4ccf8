// The publisher's files by UTF-8 path, over POSIX or Windows
// (host_files_posix.cpp, host_files_win.cpp). What the server folder's
// readers see is only ever a whole file: each is written as NAME.part and
// renamed over NAME.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace publish {

// Owner of one open file: a descriptor on POSIX, a HANDLE on Windows.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t value) : value_(value) {}
  ~FileHandle() { reset(); }
  FileHandle(FileHandle&& other) noexcept : value_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  std::intptr_t get() const { return value_; }
  bool valid() const { return value_ != kNone; }
  void reset(std::intptr_t value = kNone);
  [[nodiscard]] std::intptr_t release();

 private:
  // -1: neither a descriptor nor a HANDLE (INVALID_HANDLE_VALUE)
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t value_ = kNone;
};

class InputFile {
 public:
  // A regular file, not followed when it is a link; false, error set, otherwise.
  bool Open(const std::string& path, std::string& error);
  // After a failed Open: there is no such file.
  bool missing() const { return missing_; }
  std::uint64_t Size() const { return size_; }
  // Up to size bytes from where the last read ended; got 0 at the end.
  bool Read(void* buffer, std::size_t size, std::size_t& got);
  // Exactly size bytes at offset; false past the end too.
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size);
  bool Rewind();

 private:
  FileHandle file_;
  std::uint64_t size_ = 0;
  bool missing_ = false;
};

class OutputFile {
 public:
  // exclusive: refused when path exists; otherwise an existing file is
  // emptied. owner only: readable by its owner alone (POSIX mode 0600).
  bool Create(const std::string& path, bool exclusive, bool ownerOnly, std::string& error);
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Flushed to the disk, then closed.
  bool Close(std::string& error);

 private:
  FileHandle file_;
};

// What a folder holds, one level.
enum class ItemKind { kFile, kFolder, kLink, kOther };  // kOther: a device, pipe, socket
struct FolderItem {
  std::string name;  // as the file system has it: UTF-8 on Windows, bytes on POSIX
  ItemKind kind = ItemKind::kOther;
  std::uint64_t size = 0;  // files only
};
// Every entry but "." and "..", in no particular order.
bool ListFolder(const std::string& folder, std::vector<FolderItem>& items, std::string& error);
inline std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The whole of a file of at most maxBytes; missing set (and false) when there is none.
bool ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& missing,
                   std::string& error);
// A new file holding bytes, refused when path exists.
bool WriteNewFile(const std::string& path, std::string_view bytes, bool ownerOnly, std::string& error);
// bytes as path + ".part", flushed; PublishPart puts it in place.
bool WritePart(const std::string& path, std::string_view bytes, std::string& error);
// Renames path + ".part" over path, in one step for a reader.
bool PublishPart(const std::string& path, std::string& error);
void RemoveFile(const std::string& path);
bool PathExists(const std::string& path);
// path and every folder above it.
bool MakeFolders(const std::string& path, std::string& error);

inline constexpr std::string_view kPartSuffix = ".part";

}  // namespace publish
