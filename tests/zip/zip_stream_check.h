// The streaming reader fed as a download would feed it (chunks of any size,
// in order or not), next to the whole-archive reader, and what tells them
// apart. Shared by the stream reader's tests and its fuzzer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_source.h"
#include "zip/zip_stream_reader.h"
#include "tests/zip/zip_string_sink.h"

namespace zip_test {

// The bytes that have arrived.
class Arrived final : public zip::ArrivedBytes {
 public:
  void Add(std::uint64_t first, std::uint64_t end) {
    ranges_.emplace_back(first, end);
    std::sort(ranges_.begin(), ranges_.end());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> joined;
    for (const auto& range : ranges_) {
      if (!joined.empty() && range.first <= joined.back().second) {
        joined.back().second = std::max(joined.back().second, range.second);
      } else {
        joined.push_back(range);
      }
    }
    ranges_ = joined;
  }
  bool Holds(std::uint64_t first, std::uint64_t end) const override {
    if (first >= end) return true;
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const auto& r) { return r.first <= first && end <= r.second; });
  }

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
};

// The archive in memory; while strict, a read of bytes that have not
// arrived is noted (the reader must never make one).
class WatchedSource final : public zip::ZipSource {
 public:
  WatchedSource(const std::string& bytes, const Arrived& arrived) : memory_(bytes.data(), bytes.size()), arrived_(arrived) {}
  std::uint64_t Size() const override { return memory_.Size(); }
  zip::ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    if (strict && !arrived_.Holds(offset, offset + size)) readTooEarly = true;
    return memory_.ReadAt(offset, buffer, size);
  }
  bool strict = true;
  bool readTooEarly = false;

 private:
  zip::MemoryZipSource memory_;
  const Arrived& arrived_;
};

// Entries decoded into memory, by their index in the archive.
class MemoryEntries final : public zip::StreamedEntries {
 public:
  explicit MemoryEntries(zip::ZipSource& source) : decoder_(source) {}
  Result Unpack(std::size_t index, const zip::CentralRecord& record) override {
    StringSink sink;
    if (decoder_.Decode(record, sink) != zip::EntryStatus::kOk) return Result::kStop;
    entries[index] = {record.name, sink.bytes};
    return Result::kDone;
  }
  Result Settle(std::size_t index, const zip::CentralRecord&) override {
    settled.push_back(index);
    return Result::kDone;
  }
  std::map<std::size_t, std::pair<std::string, std::string>> entries;  // name, bytes
  std::vector<std::size_t> settled;

 private:
  zip::ZipEntryDecoder decoder_;
};

struct StreamOutcome {
  bool unpacked = false;
  std::string reason;
  std::map<std::size_t, std::pair<std::string, std::string>> entries;
  std::vector<std::size_t> settled;
  bool readTooEarly = false;
};

// The archive arriving in chunks of 1 to maxChunk bytes, in order or shuffled.
inline StreamOutcome StreamInChunks(const std::string& bytes, std::uint32_t seed, bool shuffled,
                                    std::size_t maxChunk = 4096, zip::StreamLimits limits = zip::StreamLimits()) {
  std::mt19937 random(seed);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> chunks;
  for (std::uint64_t at = 0; at < bytes.size();) {
    const std::uint64_t length = 1 + random() % std::max<std::size_t>(1, maxChunk);
    const std::uint64_t end = std::min<std::uint64_t>(bytes.size(), at + length);
    chunks.emplace_back(at, end);
    at = end;
  }
  if (shuffled) std::shuffle(chunks.begin(), chunks.end(), random);
  Arrived arrived;
  WatchedSource source(bytes, arrived);
  MemoryEntries entries(source);
  zip::ZipStreamReader reader(source, entries, limits);
  for (const auto& chunk : chunks) {
    arrived.Add(chunk.first, chunk.second);
    reader.Advance(arrived);
  }
  source.strict = false;  // the central directory is read once the archive is whole
  StreamOutcome outcome;
  outcome.unpacked = reader.Finish(source);
  outcome.reason = reader.reason();
  outcome.entries = entries.entries;
  outcome.settled = entries.settled;
  outcome.readTooEarly = source.readTooEarly;
  return outcome;
}

struct WholeOutcome {
  bool opened = false;
  std::vector<std::string> names;
  std::vector<zip::EntryStatus> statuses;
  std::vector<std::string> data;
};

// The whole-archive reader: every central record decoded in index order.
inline WholeOutcome ExtractWhole(const std::string& bytes) {
  WholeOutcome outcome;
  zip::MemoryZipSource source(bytes.data(), bytes.size());
  zip::ZipArchive archive(source);
  if (archive.Open() != zip::OpenStatus::kOk) return outcome;
  outcome.opened = true;
  zip::ZipEntryDecoder decoder(source);
  zip::CentralRecord record;
  for (std::uint32_t i = 0; i < archive.EntryCount(); ++i) {
    if (archive.Next(record) != zip::NextStatus::kOk) {
      outcome.opened = false;
      return outcome;
    }
    StringSink sink;
    outcome.names.push_back(record.name);
    outcome.statuses.push_back(decoder.Decode(record, sink));
    outcome.data.push_back(sink.bytes);
  }
  return outcome;
}

// "" when a stream that unpacked everything agrees with the whole-archive
// reader entry by entry; otherwise what differs. A stream that stopped
// agrees with anything: the whole-archive extraction follows it.
inline std::string Disagreement(const StreamOutcome& stream, const WholeOutcome& whole) {
  if (stream.readTooEarly) return "the stream read bytes before they arrived";
  if (!stream.unpacked) return "";
  if (!whole.opened) return "the stream unpacked an archive the whole reader cannot open";
  if (stream.entries.size() != whole.names.size()) return "another number of entries";
  for (std::size_t i = 0; i < whole.names.size(); ++i) {
    const auto it = stream.entries.find(i);
    if (it == stream.entries.end()) return "entry " + std::to_string(i) + " is missing";
    if (whole.statuses[i] != zip::EntryStatus::kOk) return "entry " + std::to_string(i) + " fails in the whole reader";
    if (it->second.first != whole.names[i]) return "entry " + std::to_string(i) + " has another name";
    if (it->second.second != whole.data[i]) return "entry " + std::to_string(i) + " has other bytes";
  }
  return "";
}

}  // namespace zip_test
