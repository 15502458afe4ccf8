/*
 * Swaps a finished file into place by renaming it over the target. The caller checks Ready, lets
 * the writer fill path(), then calls ReplaceTarget; without a successful replacement the
 * destructor deletes the staged file.
 */
#include "net/staged_file.h"

#include <cstddef>
#include <vector>

namespace net {

StagedFile::StagedFile(const std::wstring& target) : target_(target, true), staged_(target + L".incoming", true) {}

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
  // Renaming through a handle needs DELETE access.
  const sys::UniqueHandle file = sys::OpenNoFollow(staged_.path(), DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                                                   sys::kShareAll);
  if (!file) return false;
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!sys::QueryEntry(file.get(), attributes, links)) return false;
  const sys::PinVerdict verdict = sys::WriteTargetVerdict(attributes, links);
  if (verdict != sys::PinVerdict::kAllowed) {
    ::SetLastError(sys::ErrorForVerdict(verdict));
    return false;
  }
  // By handle: what was checked is what is renamed.
  const std::wstring& name = target_.path();
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  // Counted in bytes, not characters: a name of 10 characters gives 20.
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  name.copy(rename->FileName, name.size());
  if (!::SetFileInformationByHandle(file.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) return false;
  // The staged name is gone now, so the destructor must leave it alone.
  replaced_ = true;
  return true;
}

}  // namespace net
