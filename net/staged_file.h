// A file that the URL moniker's body fills under a name of its own beside
// the target: the target, and the bytes an earlier attempt left there to
// continue, change only when the new file is whole.
#pragma once

#include <windows.h>

#include <string>

#include "sys/pinned_path.h"

namespace net {

class StagedFile {
 public:
  // The staged name is target + ".incoming"; the folders are made and held.
  explicit StagedFile(const std::wstring& target);
  // Removes the staged file unless it replaced the target.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The folders are held and both names are plain files or missing: the
  // writer may run (while this object lives).
  bool Ready() const;
  const std::wstring& path() const { return staged_.path(); }
  // The staged file opened for writing, emptied, by a checked handle that
  // shares reading only; close it before ReplaceTarget.
  sys::UniqueHandle OpenForWriting() const { return staged_.OpenForWriting(FILE_SHARE_READ, true); }
  // Renames the staged file, checked through its handle, over the target.
  // False, last error set, when it cannot.
  bool ReplaceTarget();

 private:
  sys::PinnedPath target_;
  sys::PinnedPath staged_;
  bool replaced_ = false;
};

}  // namespace net
