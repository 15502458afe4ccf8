// Puts one entry of the package on disk: its directories, the file with its
// attributes and times, and the log line when the entry is not extracted.
#pragma once

#include <cstdint>
#include <string>

#include "zip/zip_entry_decoder.h"
#include "zip/zip_records.h"

namespace zip {

enum class EntryOutcome {
  kExtracted,
  kSkipped,  // not creatable here, or a name that must not be used; the archive is not at fault
  kFailed,   // the entry cannot be decoded (refused before its file was touched, or
             // found damaged while writing and deleted), or its file cannot be
             // put in place (an existing one not replaced, a folder that is a
             // link); the package is incomplete
};

class ZipEntryWriter {
 public:
  // base: the target directory, ending in '\' or '/'. finalBase: where the
  // files will lie in the end (the install directory, for a stage), which
  // the path-length rule is measured against; empty: base.
  ZipEntryWriter(std::wstring base, ZipEntryDecoder& decoder, std::wstring finalBase = std::wstring());

  EntryOutcome Extract(const CentralRecord& entry);
  // The system error of the first entry that could not be put in place; 0
  // when none, or when only the archive's data was at fault.
  std::uint32_t firstError() const { return firstError_; }

 private:
  bool NormalisedInsideBase(const std::wstring& fullPath) const;
  // False when a level below base is a junction or link.
  bool CreateDirectoryLevels(const std::wstring& path);
  EntryOutcome Refuse(const wchar_t* reason, std::uint32_t error, const std::wstring& logName);
  EntryOutcome WriteFileEntry(const CentralRecord& entry, const std::wstring& fullPath,
                              std::uint32_t attributes, const std::wstring& logName);

  std::wstring base_;
  std::wstring finalBase_;
  std::wstring normalisedBase_;  // as Windows resolves it, ending in '\'
  std::wstring lastDirectory_;   // most entries share the folder of the previous one
  ZipEntryDecoder& decoder_;
  std::uint32_t firstError_ = 0;
};

}  // namespace zip
