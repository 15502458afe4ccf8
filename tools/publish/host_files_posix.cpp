// host_files.h on POSIX.
#include "tools/publish/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace publish {
namespace {

// Reads errno, so it has to be called before anything else can change it.
std::string SystemError(const std::string& path) { return path + ": " + std::strerror(errno); }

struct DirClose {
  void operator()(DIR* dir) const { closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirClose>;

int Fd(const FileHandle& file) { return static_cast<int>(file.get()); }

// pread and pwrite may move fewer bytes than asked: the call goes on from
// where it stopped. 0 bytes moved (the end of the file) is a failure.
template <typename Call>
bool WholeAt(std::size_t size, std::uint64_t offset, Call call) {
  // Asked for 10 bytes, with 6 moved at first, the second call gets done 6, left 4 and an offset 6
  // higher. A size of 0 succeeds without any call.
  for (std::size_t done = 0; done < size;) {
    const ssize_t moved = call(done, size - done, static_cast<off_t>(offset + done));
    // A signal came before anything was moved, so the same call is made again.
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

}  // namespace

void FileHandle::reset(std::intptr_t value) {
  if (valid()) {
    // close may change errno. Keeping it lets a caller drop a handle and still report the error
    // that came before.
    const int saved = errno;
    close(static_cast<int>(value_));
    errno = saved;
  }
  value_ = value;
}

bool InputFile::Open(const std::string& path, std::string& error) {
  missing_ = false;
  // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link; links among
  // the folders above are followed.
  file_.reset(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file_.valid()) {
    missing_ = errno == ENOENT;
    error = errno == ELOOP ? path + ": a symbolic link" : SystemError(path);
    return false;
  }
  struct stat status = {};
  // Asks the open descriptor, not the path, so the type and size belong to the very file that will
  // be read, even if the path is replaced meanwhile.
  if (fstat(Fd(file_), &status) != 0) {
    error = SystemError(path);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = path + ": not a regular file";
    file_.reset();
    return false;
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
  return true;
}

// May return fewer bytes than asked before the end of the file, so a caller loops until got is 0.
// On failure got is left as it was.
bool InputFile::Read(void* buffer, std::size_t size, std::size_t& got) {
  ssize_t n = 0;
  do {
    n = read(Fd(file_), buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  got = static_cast<std::size_t>(n);
  return true;
}

// pread leaves the file position alone, so calls to ReadAt can be mixed with Read without
// disturbing where Read goes on.
bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  auto* bytes = static_cast<char*>(buffer);
  return WholeAt(size, offset, [this, bytes](std::size_t done, std::size_t left, off_t at) {
    return pread(Fd(file_), bytes + done, left, at);
  });
}

bool InputFile::Rewind() { return lseek(Fd(file_), 0, SEEK_SET) == 0; }

bool OutputFile::Create(const std::string& path, bool exclusive, bool ownerOnly, std::string& error) {
  // O_EXCL with O_CREAT makes the test for an existing file and its creation one step. The mode
  // below applies to a newly created file, less the umask; an emptied one keeps the mode it had.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  file_.reset(open(path.c_str(), flags, ownerOnly ? 0600 : 0644));
  if (!file_.valid()) {
    error = exclusive && errno == EEXIST ? path + ": exists already, and is not overwritten" : SystemError(path);
    return false;
  }
  return true;
}

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  return WholeAt(size, offset, [this, bytes](std::size_t done, std::size_t left, off_t at) {
    return pwrite(Fd(file_), bytes + done, left, at);
  });
}

bool OutputFile::Close(std::string& error) {
  const bool synced = fsync(Fd(file_)) == 0;
  // The handle is released before close, so the destructor does not close the same number again,
  // even when close reports an error. It is closed whether or not fsync succeeded.
  const bool closed = close(static_cast<int>(file_.release())) == 0;
  if (synced && closed) return true;
  error = std::string("cannot write the file: ") + std::strerror(errno);
  return false;
}

bool ListFolder(const std::string& folder, std::vector<FolderItem>& items, std::string& error) {
  const UniqueDir dir(opendir(folder.c_str()));
  if (!dir) {
    error = SystemError(folder);
    return false;
  }
  items.clear();
  // readdir returns null both at the end and on an error; errno tells them apart, so it must be 0
  // before each call. It is cleared again at the end of the loop body, as the calls there may set
  // it.
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status = {};
    // Describes a link itself, not its target; without the flag a link would pass for the file or
    // folder it points to.
    if (fstatat(dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      error = SystemError(JoinPath(folder, name));
      return false;
    }
    FolderItem item;
    item.name = name;
    if (S_ISREG(status.st_mode)) {
      item.kind = ItemKind::kFile;
      item.size = static_cast<std::uint64_t>(status.st_size);
    } else if (S_ISDIR(status.st_mode)) {
      item.kind = ItemKind::kFolder;
    } else if (S_ISLNK(status.st_mode)) {
      // Whatever matches none of the three tests keeps the kOther that FolderItem starts with.
      item.kind = ItemKind::kLink;
    }
    items.push_back(std::move(item));
    errno = 0;
  }
  if (errno != 0) {
    error = SystemError(folder);
    return false;
  }
  return true;
}

bool PublishPart(const std::string& path, std::string& error) {
  if (std::rename((path + std::string(kPartSuffix)).c_str(), path.c_str()) == 0) return true;
  error = SystemError(path);
  return false;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

bool PathExists(const std::string& path) {
  struct stat status = {};
  // lstat does not follow a link, so a link to nothing counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

bool MakeFolders(const std::string& path, std::string& error) {
  // The search starts at 1 so that a leading slash is no level of its own: "/srv/www" makes
  // "/srv", then "/srv/www". The last round has end at npos and takes the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string level = path.substr(0, end);
    if (!level.empty() && mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) {
      error = SystemError(level);
      return false;
    }
    if (end == std::string::npos) break;
  }
  struct stat status = {};
  // EEXIST above is also what a plain file gives, so the result is checked here. stat follows
  // links: a link to a folder is accepted.
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = path + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace publish
