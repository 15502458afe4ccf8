#include "zip/zip_entry_writer.h"

#include <windows.h>

#include <optional>

#include "zip/zip_metadata.h"
#include "zip/zip_names.h"
#include "sys/handles.h"
#include "sys/open_entry.h"
#include "sys/public_function.h"
#include "sys/tree_entry.h"
#include "sys/user_dirs.h"

namespace zip {

namespace {

std::wstring FullPathName(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::wstring();
  std::wstring result(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, result.data(), nullptr);
  if (length == 0 || length >= needed) return std::wstring();
  result.resize(length);
  return result;
}

void LogEntry(const wchar_t* what, const std::wstring& detail, const std::wstring& name) {
  CPublicFunction::WriteLog(std::wstring(L"UnZipSomeFileEX ") + what + L" (" + detail + L"): " + name);
}

std::wstring Widen(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

// Receives decoded bytes into the open output file.
class FileSink final : public ZipSink {
 public:
  explicit FileSink(HANDLE file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    DWORD written = 0;
    if (::WriteFile(file_, data, static_cast<DWORD>(size), &written, nullptr) && written == size) {
      wrote_ = true;
      return true;
    }
    error_ = ::GetLastError();
    return false;
  }
  bool wrote() const { return wrote_; }
  DWORD error() const { return error_; }

 private:
  HANDLE file_;
  bool wrote_ = false;
  DWORD error_ = 0;
};

FILETIME ToFileTime(std::uint64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

// The MS-DOS time is local time of its day; an impossible date gives nothing.
std::optional<FILETIME> DosTimeToUtc(std::uint16_t date, std::uint16_t time) {
  const DosDateTime dos = DecodeDosDateTime(date, time);
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(dos.year);
  local.wMonth = static_cast<WORD>(dos.month);
  local.wDay = static_cast<WORD>(dos.day);
  local.wHour = static_cast<WORD>(dos.hour);
  local.wMinute = static_cast<WORD>(dos.minute);
  local.wSecond = static_cast<WORD>(dos.second);
  SYSTEMTIME utc;
  FILETIME result;
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &result)) {
    return std::nullopt;
  }
  return result;
}

void ApplyTimes(HANDLE file, const CentralRecord& entry) {
  const std::optional<FILETIME> dos = DosTimeToUtc(entry.dosDate, entry.dosTime);
  const ExtendedTimes extended = ReadExtendedTimes(entry.extra);
  auto pick = [&dos](const std::optional<std::uint64_t>& ticks) {
    return ticks ? std::optional<FILETIME>(ToFileTime(*ticks)) : dos;
  };
  const std::optional<FILETIME> creation = pick(extended.creation);
  const std::optional<FILETIME> access = pick(extended.lastAccess);
  const std::optional<FILETIME> write = pick(extended.lastWrite);
  ::SetFileTime(file, creation ? &*creation : nullptr, access ? &*access : nullptr, write ? &*write : nullptr);
}

// A file there that we may not touch: in use, or denied to us.
bool HeldOrDenied(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// Through a handle with FILE_WRITE_ATTRIBUTES, so that it can be deleted.
bool ClearReadOnly(HANDLE file, std::uint32_t attributes) {
  FILE_BASIC_INFO basic = {};
  const DWORD rest = attributes & ~FILE_ATTRIBUTE_READONLY;
  basic.FileAttributes = rest != 0 ? rest : FILE_ATTRIBUTE_NORMAL;  // 0 would mean "unchanged"
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

// An existing file is removed before its entry is written, by a handle that
// does not follow links: the new file then takes the install directory's
// access list rather than keeping the old one's, and a hard link or a link
// left there is never written through. A read-only file is replaced like any
// other, as the entry's own read-only files of an earlier installation must
// be. 0 when nothing is in the way any more; ERROR_DIRECTORY for a real
// folder; otherwise why the file stays (in use, or denied to us).
DWORD RemoveExisting(HANDLE folder, const std::wstring& name) {
  const sys::OpenedEntry existing =
      sys::OpenEntryIn(folder, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, sys::kShareAll);
  if (!existing.handle) {
    const DWORD error = ::GetLastError();
    return HeldOrDenied(error) ? error : 0;  // otherwise nothing there to replace
  }
  if (!existing.queried) return ::GetLastError();
  // A real folder of that name stays (no old file can pass for the entry
  // there); a link of either kind goes.
  if ((existing.attributes & FILE_ATTRIBUTE_DIRECTORY) && !(existing.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return ERROR_DIRECTORY;
  }
  if ((existing.attributes & FILE_ATTRIBUTE_READONLY) && !ClearReadOnly(existing.handle.get(), existing.attributes)) {
    return ::GetLastError();
  }
  return sys::DeleteByHandle(existing.handle.get()) ? 0 : ::GetLastError();
}

}  // namespace

ZipEntryWriter::ZipEntryWriter(std::wstring base, ZipEntryDecoder& decoder, std::wstring finalBase, TargetKind kind)
    : base_(std::move(base)),
      finalBase_(finalBase.empty() ? base_ : std::move(finalBase)),
      normalisedBase_(FullPathName(base_)),
      decoder_(decoder),
      kind_(kind) {
  if (!normalisedBase_.empty() && normalisedBase_.back() != L'\\') normalisedBase_ += L'\\';
}

std::wstring ZipEntryWriter::TargetPath(const CentralRecord& entry, const std::wstring& logName) {
  if (logName.size() > kMaxPathChars) {
    LogEntry(L"skip entry", L"name too long", logName);
    return std::wstring();
  }
  const std::u16string safe = MakeSafeName(std::u16string(logName.begin(), logName.end()));
  const std::wstring fullPath = base_ + std::wstring(safe.begin(), safe.end());
  // Measured where the file ends up: the stage's longer path is written in
  // the long form, and must not cost the package a file that fits.
  if (finalBase_.size() + safe.size() > kMaxPathChars) {
    LogEntry(L"skip entry", L"path too long", logName);
    return std::wstring();
  }
  // The folders and the file are made under the names Windows gives them
  // (trailing dots and spaces go, as they always went).
  std::wstring resolved;
  if (!StaysInsideBase(safe) || !ResolvedInsideBase(fullPath, resolved)) {
    LogEntry(L"skip entry", L"outside the target directory", logName);
    return std::wstring();
  }
  return resolved;
}

EntryOutcome ZipEntryWriter::Extract(const CentralRecord& entry) {
  const std::u16string decoded = DecodeName(entry.name);
  const std::wstring logName(decoded.begin(), decoded.end());
  const std::wstring resolved = TargetPath(entry, logName);
  if (resolved.empty()) return EntryOutcome::kSkipped;

  const std::uint32_t attributes = WindowsAttributes(entry.versionMadeBy, entry.externalAttributes);
  EntryOutcome refusal = EntryOutcome::kSkipped;
  if (attributes & kAttrDirectory) {
    return HoldFolder(resolved, logName, refusal) ? EntryOutcome::kExtracted : refusal;
  }
  const std::wstring name = sys::LeafNameOf(resolved);
  if (name.empty() || !sys::IsPlainName(name)) {
    LogEntry(L"skip entry", L"name not usable", logName);
    return EntryOutcome::kSkipped;
  }
  if (!HoldFolder(sys::DirectoryPartOf(resolved), logName, refusal)) return refusal;
  return WriteFileEntry(entry, name, attributes, logName);
}

EntryOutcome ZipEntryWriter::WriteFileEntry(const CentralRecord& entry, const std::wstring& name,
                                            std::uint32_t attributes, const std::wstring& logName) {
  // Whatever can be refused up front is refused before the file is created, so
  // an existing file of that name keeps its bytes.
  EntryStatus status = decoder_.Start(entry);
  if (status != EntryStatus::kOk) {
    LogEntry(L"skip entry", Widen(EntryStatusText(status)), logName);
    return EntryOutcome::kFailed;
  }
  const HANDLE folder = folder_->folder();
  const auto create = [&] {
    return sys::OpenEntryIn(folder, name, GENERIC_WRITE | DELETE, 0, CREATE_NEW, attributes);
  };
  // Most names are new: only something in the way costs the look at it.
  sys::OpenedEntry file = create();
  DWORD error = file.handle ? 0 : ::GetLastError();
  const bool inTheWay = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
  if (inTheWay && kind_ == TargetKind::kFreshStage) {
    LogEntry(L"skip entry", L"another entry's file in the way, errCode=" + std::to_wstring(static_cast<int>(error)),
             logName);
    return EntryOutcome::kNotCreated;
  }
  if (inTheWay) {
    // What cannot be replaced fails the package: an old file, perhaps not
    // ours, must never pass for the new one.
    const DWORD removed = RemoveExisting(folder, name);
    if (removed == ERROR_DIRECTORY) {
      LogEntry(L"skip entry", L"folder in the way, errCode=" + std::to_wstring(static_cast<int>(removed)), logName);
      return EntryOutcome::kNotCreated;
    }
    if (removed != 0) return Refuse(L"existing file not replaced, errCode=", removed, logName);
    file = create();
    error = file.handle ? 0 : ::GetLastError();
  }
  if (!file.handle) {
    // A name this file system cannot hold is skipped, as it always was; a
    // file that is there but not ours to replace fails the package.
    if (HeldOrDenied(error)) return Refuse(L"create fail, errCode=", error, logName);
    LogEntry(L"skip entry", L"create fail, errCode=" + std::to_wstring(static_cast<int>(error)), logName);
    return EntryOutcome::kNotCreated;
  }
  FileSink sink(file.handle.get());
  status = decoder_.Finish(sink);
  // An empty entry never hands over data, so its file keeps the times of its creation.
  if (status == EntryStatus::kOk && sink.wrote()) ApplyTimes(file.handle.get(), entry);
  if (status == EntryStatus::kOk) return EntryOutcome::kExtracted;

  std::wstring reason = Widen(EntryStatusText(status));
  if (status == EntryStatus::kWriteError) reason += L", errCode=" + std::to_wstring(static_cast<int>(sink.error()));
  // Deleted through the handle it was made with, once its handle closes.
  if (attributes & kAttrReadOnly) ClearReadOnly(file.handle.get(), attributes);
  sys::DeleteByHandle(file.handle.get());
  LogEntry(L"damaged entry deleted", reason, logName);
  return EntryOutcome::kFailed;
}

bool ZipEntryWriter::ApplyMetadata(const CentralRecord& entry) {
  const std::u16string decoded = DecodeName(entry.name);
  const std::wstring logName(decoded.begin(), decoded.end());
  const std::wstring resolved = TargetPath(entry, logName);
  EntryOutcome refusal = EntryOutcome::kSkipped;
  if (resolved.empty() || !HoldFolder(sys::DirectoryPartOf(resolved), logName, refusal)) return false;
  const sys::OpenedEntry file =
      sys::OpenEntryIn(folder_->folder(), sys::LeafNameOf(resolved), FILE_WRITE_ATTRIBUTES, sys::kShareAll);
  if (!file.handle) return false;
  // As Extract leaves them: the times only on a file that received data, and
  // the attributes a new file is made with (the archive bit included).
  if (entry.uncompressedSize > 0) ApplyTimes(file.handle.get(), entry);
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = WindowsAttributes(entry.versionMadeBy, entry.externalAttributes) | FILE_ATTRIBUTE_ARCHIVE;
  return ::SetFileInformationByHandle(file.handle.get(), FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool ZipEntryWriter::ResolvedInsideBase(const std::wstring& fullPath, std::wstring& resolved) const {
  if (normalisedBase_.empty()) return false;
  resolved = FullPathName(fullPath);
  return resolved.compare(0, normalisedBase_.size(), normalisedBase_) == 0;
}

bool ZipEntryWriter::HoldFolder(const std::wstring& folder, const std::wstring& logName, EntryOutcome& refusal) {
  if (folder_ && folder == folderPath_) return true;
  folder_.reset();
  if (!targetMade_) EnsureDirectoryExists(normalisedBase_);
  targetMade_ = true;
  folderPath_ = folder;
  sys::PinnedPath pin = sys::PinnedPath::FolderBelow(normalisedBase_, folder, true);
  if (pin.held()) {
    folder_.emplace(std::move(pin));
    return true;
  }
  // Below the target, a junction or link left in an existing folder would
  // carry the package's files anywhere.
  const DWORD error = ::GetLastError();
  if (pin.verdict() == sys::PinVerdict::kReparsePoint) {
    refusal = Refuse(L"folder is a link, errCode=", sys::kErrorReparsePointEncountered, logName);
  } else if (HeldOrDenied(error)) {
    refusal = Refuse(L"create fail, errCode=", error, logName);
  } else {
    LogEntry(L"skip entry", L"create fail, errCode=" + std::to_wstring(static_cast<int>(error)), logName);
    refusal = EntryOutcome::kNotCreated;
  }
  return false;
}

EntryOutcome ZipEntryWriter::Refuse(const wchar_t* reason, std::uint32_t error, const std::wstring& logName) {
  LogEntry(L"skip entry", reason + std::to_wstring(static_cast<int>(error)), logName);
  if (firstError_ == 0) firstError_ = error;
  return EntryOutcome::kFailed;
}

}  // namespace zip
