/*
 * Turns an archive path into a result of 1 or 0. The opened file becomes a source shared by the
 * directory walk and the decoder, and each central record goes to one writer that puts it on disk.
 * A failed entry only turns the result to 0 and the walk goes on, while a damaged directory record
 * ends it at once. Exceptions thrown during extraction end here as a log line and 0.
 */
#include "zip/unzip_package.h"

#include <windows.h>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_entry_writer.h"
#include "zip/zip_win_file_source.h"
#include "sys/handles.h"
#include "sys/public_function.h"

namespace {

std::string ErrCode() { return std::to_string(static_cast<int>(::GetLastError())); }

std::wstring WithSeparator(std::wstring dir) {
  if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/') dir += L'/';
  return dir;
}

int ExtractAll(zip::ZipSource& source, const std::wstring& targetDir, const std::wstring& finalDir) {
  zip::ZipArchive archive(source);
  if (archive.Open() != zip::OpenStatus::kOk) {
    CPublicFunction::WriteLog(std::string("UnZipSomeFileEX OpenZip fail!"));
    return 0;
  }
  // An empty target means the root of the current drive, not the current directory.
  const std::wstring base = targetDir.empty() ? L"/" : WithSeparator(targetDir);

  zip::ZipEntryDecoder decoder(source);
  // WithSeparator leaves an empty finalDir empty, which makes the writer measure path lengths
  // against base.
  zip::ZipEntryWriter writer(base, decoder, WithSeparator(finalDir));
  bool incomplete = false;
  zip::CentralRecord entry;
  for (std::uint32_t index = 0; index < archive.EntryCount(); ++index) {
    const zip::NextStatus next = archive.Next(entry);
    if (next != zip::NextStatus::kOk) {
      // Without this record the following ones cannot be found either.
      CPublicFunction::WriteLog("UnZipSomeFileEX central directory damaged at entry " + std::to_string(index));
      return 0;
    }
    if (writer.Extract(entry) == zip::EntryOutcome::kFailed) incomplete = true;
  }
  if (!incomplete) return 1;
  // The caller reports the reason a file could not be put in place.
  ::SetLastError(writer.firstError());
  return 0;
}

}  // namespace

int UnZipSomeFileEX(const std::wstring& archive, const std::wstring& targetDir, const std::wstring& finalDir) {
  sys::UniqueHandle file(::CreateFileW(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    CPublicFunction::WriteLog("UnZipSomeFileEX file Create fail, errCode=" + ErrCode());
    return 0;
  }
  try {
    zip::WinFileZipSource source(std::move(file));
    return ExtractAll(source, targetDir, finalDir);
  } catch (...) {
    // Read before WriteLog, whose own work may change the thread's last error.
    const std::string code = ErrCode();
    try {
      CPublicFunction::WriteLog("UnZipSomeFileEX catch exception, errCode=" + code);
    } catch (...) {
      // The log itself failed; the result still tells the caller.
    }
    return 0;
  }
}
