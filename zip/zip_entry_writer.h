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
  kSkipped,     // a name that must not be used; the archive is not at fault
  kNotCreated,  // skipped too: a name this file system cannot hold here, or a
                // folder in the way (which the entries before it may have made)
  kFailed,      // the entry cannot be decoded (refused before its file was touched, or
                // found damaged while writing and deleted), or its file cannot be
                // put in place (an existing one not replaced, a folder that is a
                // link); the package is incomplete
};

// What the writer finds in its target.
enum class TargetKind {
  kReplace,     // anything: an existing file is replaced
  kFreshStage,  // what this writer made alone: anything else in the way of an
                // entry (another entry's file, by whatever name the file system
                // takes as the same) leaves it not created
};

class ZipEntryWriter {
 public:
  // base: the target directory, ending in '\' or '/'. finalBase: where the
  // files will lie in the end (the install directory, for a stage), which
  // the path-length rule is measured against; empty: base.
  ZipEntryWriter(std::wstring base, ZipEntryDecoder& decoder, std::wstring finalBase = std::wstring(),
                 TargetKind kind = TargetKind::kReplace);

  EntryOutcome Extract(const CentralRecord& entry);
  // An entry this writer extracted from another record of it (its local
  // header): the file gets the attributes and times the central record gives.
  bool ApplyMetadata(const CentralRecord& entry);
  // The system error of the first entry that could not be put in place; 0
  // when none, or when only the archive's data was at fault.
  std::uint32_t firstError() const { return firstError_; }

 private:
  bool NormalisedInsideBase(const std::wstring& fullPath) const;
  // The entry's file, or a reason (logged) to skip it; empty path then.
  std::wstring TargetPath(const CentralRecord& entry, const std::wstring& logName, EntryOutcome& skipped);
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
  TargetKind kind_;
  std::uint32_t firstError_ = 0;
};

}  // namespace zip
