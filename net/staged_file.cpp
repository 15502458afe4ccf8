#include "net/staged_file.h"

namespace net {

// Both held sharing write: the staged file is renamed into their folder.
StagedFile::StagedFile(const std::wstring& target)
    : target_(target, true, sys::PinUse::kRenameInto), staged_(target + L".incoming", true, sys::PinUse::kRenameInto) {}

StagedFile::~StagedFile() {
  // Deleting may change the last error, which the caller may still want to read after this object
  // is gone.
  const DWORD error = ::GetLastError();
  if (!replaced_) staged_.DeleteEntry(false);
  ::SetLastError(error);
}

bool StagedFile::Ready() const {
  return target_.held() && target_.FileIsPlainOrMissing() && staged_.FileIsPlainOrMissing();
}

bool StagedFile::ReplaceTarget() {
  const sys::OpenedEntry file = staged_.OpenEntry(DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES, sys::kShareAll);
  if (!file) return false;
  const sys::PinVerdict verdict = sys::WriteTargetVerdict(file.attributes, file.links);
  if (verdict != sys::PinVerdict::kAllowed) {
    ::SetLastError(sys::ErrorForVerdict(verdict));
    return false;
  }
  // By handle, into the held folder: what was checked is what is renamed.
  if (!sys::RenameByHandle(file.handle.get(), target_.folder(), target_.leaf())) return false;
  replaced_ = true;
  return true;
}

}  // namespace net
