// Puts one entry of the package on disk: its directories, the file with its
// attributes and times, and the log line when the entry is not extracted.
// The folders below the target are made and held by handle, none of them a
// link (sys/pinned_path.h), and the file is made in its held folder through
// that folder's handle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sys/pinned_path.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_records.h"

namespace zip {

enum class EntryOutcome {
  kExtracted,
  kSkipped,     // a name that must not be used; the archive is not at fault
  kNotCreated,  // skipped too: a name this file system cannot hold here, or
                // something in the way (which the entries before it may have made)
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
  // The entry's path as Windows resolves it, when that stays inside base.
  bool ResolvedInsideBase(const std::wstring& fullPath, std::wstring& resolved) const;
  // The entry's path as Windows resolves it, or a reason (logged) to skip it;
  // empty then.
  std::wstring TargetPath(const CentralRecord& entry, const std::wstring& logName);
  // Holds folder (made when missing) for this entry and the ones after it in
  // the same folder; the outcome of a refusal otherwise.
  bool HoldFolder(const std::wstring& folder, const std::wstring& logName, EntryOutcome& refusal);
  EntryOutcome Refuse(const wchar_t* reason, std::uint32_t error, const std::wstring& logName);
  EntryOutcome WriteFileEntry(const CentralRecord& entry, const std::wstring& name, std::uint32_t attributes,
                              const std::wstring& logName);

  std::wstring base_;
  std::wstring finalBase_;
  std::wstring normalisedBase_;  // as Windows resolves it, ending in '\'
  std::optional<sys::PinnedPath> folder_;  // most entries share the folder of the previous one
  std::wstring folderPath_;
  bool targetMade_ = false;  // the target folder itself, made at the first entry
  ZipEntryDecoder& decoder_;
  TargetKind kind_;
  std::uint32_t firstError_ = 0;
};

}  // namespace zip
