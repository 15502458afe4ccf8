// Puts one entry of the package on disk: its directories, the file with its
// attributes and times, and the log line when the entry is not extracted.
#pragma once

#include <string>

#include "net/zip_entry_decoder.h"
#include "net/zip_records.h"

namespace zip {

enum class EntryOutcome {
  kExtracted,
  kSkipped,  // not creatable here, or a name that must not be used; the archive is not at fault
  kFailed,   // the entry cannot be decoded: refused before its file was touched, or
             // found damaged while writing and deleted; the package is incomplete
};

class ZipEntryWriter {
 public:
  // base: the target directory, ending in '\' or '/'.
  ZipEntryWriter(std::wstring base, ZipEntryDecoder& decoder);

  EntryOutcome Extract(const CentralRecord& entry);

 private:
  bool NormalisedInsideBase(const std::wstring& fullPath) const;
  void CreateDirectoryLevels(const std::wstring& path);
  EntryOutcome WriteFileEntry(const CentralRecord& entry, const std::wstring& fullPath,
                              std::uint32_t attributes, const std::wstring& logName);

  std::wstring base_;
  std::wstring normalisedBase_;  // as Windows resolves it, ending in '\'
  std::wstring lastDirectory_;   // most entries share the folder of the previous one
  ZipEntryDecoder& decoder_;
};

}  // namespace zip
