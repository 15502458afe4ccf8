#include "zip/zip_entry_writer.h"

#include <windows.h>

#include <optional>

#include "zip/zip_metadata.h"
#include "zip/zip_names.h"
#include "sys/handles.h"
#include "sys/long_path.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/tree_entry.h"

namespace zip {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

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

// An existing file is removed before its entry is written, by a handle that
// does not follow links: the new file then takes the install directory's
// access list rather than keeping the old one's, and a hard link or a link
// left there is never written through. A read-only file is replaced like any
// other, as the entry's own read-only files of an earlier installation must
// be. 0 when nothing is in the way any more; ERROR_DIRECTORY for a real
// folder; otherwise why the file stays (in use, or denied to us).
DWORD RemoveExisting(const std::wstring& path) {
  sys::UniqueHandle existing =
      sys::OpenNoFollow(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, sys::kShareAll);
  if (!existing) {
    const DWORD error = ::GetLastError();
    return HeldOrDenied(error) ? error : 0;  // otherwise nothing there (or no such path) to replace
  }
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  if (!sys::QueryEntry(existing.get(), attributes, links)) return ::GetLastError();
  // A real folder of that name stays (no old file can pass for the entry
  // there); a link of either kind goes.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return ERROR_DIRECTORY;
  }
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    FILE_BASIC_INFO basic = {};
    const DWORD rest = attributes & ~FILE_ATTRIBUTE_READONLY;
    basic.FileAttributes = rest != 0 ? rest : FILE_ATTRIBUTE_NORMAL;  // 0 would mean "unchanged"
    if (!::SetFileInformationByHandle(existing.get(), FileBasicInfo, &basic, sizeof(basic))) return ::GetLastError();
  }
  return sys::DeleteByHandle(existing.get()) ? 0 : ::GetLastError();
}

bool IsLinkFolder(const std::wstring& folder) {
  const DWORD attributes = ::GetFileAttributesW(sys::LongPathForm(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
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

std::wstring ZipEntryWriter::TargetPath(const CentralRecord& entry, const std::wstring& logName,
                                        EntryOutcome& skipped) {
  skipped = EntryOutcome::kSkipped;
  const std::u16string decoded = DecodeName(entry.name);
  if (decoded.size() > kMaxPathChars) {
    LogEntry(L"skip entry", L"name too long", logName);
    return std::wstring();
  }
  const std::u16string safe = MakeSafeName(decoded);
  const std::wstring fullPath = base_ + std::wstring(safe.begin(), safe.end());
  // Measured where the file ends up: the stage's longer path is written in
  // the long form, and must not cost the package a file that fits.
  if (finalBase_.size() + safe.size() > kMaxPathChars) {
    LogEntry(L"skip entry", L"path too long", logName);
    return std::wstring();
  }
  if (!StaysInsideBase(safe) || !NormalisedInsideBase(fullPath)) {
    LogEntry(L"skip entry", L"outside the target directory", logName);
    return std::wstring();
  }
  return fullPath;
}

EntryOutcome ZipEntryWriter::Extract(const CentralRecord& entry) {
  const std::u16string decoded = DecodeName(entry.name);
  const std::wstring logName(decoded.begin(), decoded.end());
  EntryOutcome skipped = EntryOutcome::kSkipped;
  const std::wstring fullPath = TargetPath(entry, logName, skipped);
  if (fullPath.empty()) return skipped;

  const std::uint32_t attributes = WindowsAttributes(entry.versionMadeBy, entry.externalAttributes);
  if (attributes & kAttrDirectory) {
    const std::wstring folder = IsSeparator(fullPath.back()) ? fullPath : fullPath + L'\\';
    if (!CreateDirectoryLevels(folder)) {
      return Refuse(L"folder is a link, errCode=", sys::kErrorReparsePointEncountered, logName);
    }
    // A file another entry made in its place: the order of the entries decides.
    if (kind_ == TargetKind::kFreshStage &&
        !(::GetFileAttributesW(sys::LongPathForm(folder).c_str()) & FILE_ATTRIBUTE_DIRECTORY)) {
      LogEntry(L"skip entry", L"a file in the way", logName);
      return EntryOutcome::kNotCreated;
    }
    return EntryOutcome::kExtracted;
  }
  if (!CreateDirectoryLevels(fullPath)) {
    return Refuse(L"folder is a link, errCode=", sys::kErrorReparsePointEncountered, logName);
  }
  return WriteFileEntry(entry, fullPath, attributes, logName);
}

EntryOutcome ZipEntryWriter::WriteFileEntry(const CentralRecord& entry, const std::wstring& fullPath,
                                            std::uint32_t attributes, const std::wstring& logName) {
  // Whatever can be refused up front is refused before the file is created, so
  // an existing file of that name keeps its bytes.
  EntryStatus status = decoder_.Start(entry);
  if (status != EntryStatus::kOk) {
    LogEntry(L"skip entry", Widen(EntryStatusText(status)), logName);
    return EntryOutcome::kFailed;
  }
  DWORD writeError = 0;
  {
    const auto create = [&] {
      return sys::UniqueHandle(::CreateFileW(sys::LongPathForm(fullPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    // Most names are new: only something in the way costs the look at it.
    sys::UniqueHandle file = create();
    DWORD error = file ? 0 : ::GetLastError();
    const bool inTheWay = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
    if (inTheWay && kind_ == TargetKind::kFreshStage) {
      LogEntry(L"skip entry", L"another entry's file in the way, errCode=" + std::to_wstring(static_cast<int>(error)),
               logName);
      return EntryOutcome::kNotCreated;
    }
    if (inTheWay) {
      // What cannot be replaced fails the package: an old file, perhaps not
      // ours, must never pass for the new one.
      const DWORD removed = RemoveExisting(fullPath);
      if (removed == ERROR_DIRECTORY) {
        LogEntry(L"skip entry", L"folder in the way, errCode=" + std::to_wstring(static_cast<int>(removed)), logName);
        return EntryOutcome::kNotCreated;
      }
      if (removed != 0) return Refuse(L"existing file not replaced, errCode=", removed, logName);
      file = create();
      error = file ? 0 : ::GetLastError();
    }
    if (!file) {
      // A name this file system cannot hold is skipped, as it always was; a
      // file that is there but not ours to replace fails the package.
      if (HeldOrDenied(error)) return Refuse(L"create fail, errCode=", error, logName);
      LogEntry(L"skip entry", L"create fail, errCode=" + std::to_wstring(static_cast<int>(error)), logName);
      return EntryOutcome::kNotCreated;
    }
    FileSink sink(file.get());
    status = decoder_.Finish(sink);
    // An empty entry never hands over data, so its file keeps the times of its creation.
    if (status == EntryStatus::kOk && sink.wrote()) ApplyTimes(file.get(), entry);
    writeError = sink.error();
  }  // closed here, before a damaged file is deleted
  if (status == EntryStatus::kOk) return EntryOutcome::kExtracted;

  std::wstring reason = Widen(EntryStatusText(status));
  if (status == EntryStatus::kWriteError) reason += L", errCode=" + std::to_wstring(static_cast<int>(writeError));
  if (attributes & kAttrReadOnly) ::SetFileAttributesW(sys::LongPathForm(fullPath).c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(sys::LongPathForm(fullPath).c_str());
  LogEntry(L"damaged entry deleted", reason, logName);
  return EntryOutcome::kFailed;
}

bool ZipEntryWriter::ApplyMetadata(const CentralRecord& entry) {
  const std::u16string decoded = DecodeName(entry.name);
  EntryOutcome skipped = EntryOutcome::kSkipped;
  const std::wstring fullPath = TargetPath(entry, std::wstring(decoded.begin(), decoded.end()), skipped);
  if (fullPath.empty()) return false;
  const sys::UniqueHandle file = sys::OpenNoFollow(fullPath, FILE_WRITE_ATTRIBUTES, sys::kShareAll);
  if (!file) return false;
  // As Extract leaves them: the times only on a file that received data, and
  // the attributes a new file is made with (the archive bit included).
  if (entry.uncompressedSize > 0) ApplyTimes(file.get(), entry);
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = WindowsAttributes(entry.versionMadeBy, entry.externalAttributes) | FILE_ATTRIBUTE_ARCHIVE;
  return ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool ZipEntryWriter::NormalisedInsideBase(const std::wstring& fullPath) const {
  if (normalisedBase_.empty()) return false;
  const std::wstring resolved = FullPathName(fullPath);
  return resolved.compare(0, normalisedBase_.size(), normalisedBase_) == 0;
}

bool ZipEntryWriter::CreateDirectoryLevels(const std::wstring& path) {
  const std::size_t last = path.find_last_of(L"\\/");
  if (last == std::wstring::npos) return true;
  const std::wstring folder = path.substr(0, last + 1);
  if (folder == lastDirectory_) return true;
  for (std::size_t i = 1; i < folder.size(); ++i) {
    if (IsSeparator(folder[i]) && folder[i - 1] != L':' && !IsSeparator(folder[i - 1])) {
      const std::wstring level = folder.substr(0, i);
      ::CreateDirectoryW(sys::LongPathForm(level).c_str(), nullptr);  // existing levels fail harmlessly
      // Below the target, a junction or link left in an existing folder
      // would carry the package's files anywhere.
      if (i >= base_.size() && IsLinkFolder(level)) return false;
    }
  }
  lastDirectory_ = folder;
  return true;
}

EntryOutcome ZipEntryWriter::Refuse(const wchar_t* reason, std::uint32_t error, const std::wstring& logName) {
  LogEntry(L"skip entry", reason + std::to_wstring(static_cast<int>(error)), logName);
  if (firstError_ == 0) firstError_ = error;
  return EntryOutcome::kFailed;
}

}  // namespace zip
