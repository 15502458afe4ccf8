// Unpacking an archive while it downloads. The local headers are walked in
// file order as their bytes arrive (each one tells where the next begins);
// an entry is handed over as soon as all of its bytes are on disk, which with
// several connections may be before an earlier one's; an entry without data
// waits for its central record. Once the whole archive is there, its central
// directory must list
// exactly the entries walked, with the same names, sizes, CRCs and places:
// then what was unpacked is what the whole-archive extraction would give.
// Whatever the walk cannot decide alone stops it, with the reason, and the
// caller extracts the whole archive instead. No Windows API here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zip/zip_records.h"
#include "zip/zip_source.h"

namespace zip {

// Which bytes of the archive are on disk so far.
class ArrivedBytes {
 public:
  virtual bool Holds(std::uint64_t first, std::uint64_t end) const = 0;

 protected:
  ~ArrivedBytes() = default;
};

// Puts entries in place for the reader: the Windows layer writes them into
// the stage, tests decode them into memory.
class StreamedEntries {
 public:
  enum class Result {
    kDone,
    kSkipped,  // not extracted for its name alone: the whole-archive extraction skips it too
    kStop,     // anything else: the archive is extracted whole
  };
  // index: its place in the archive. record: as the local header gives it,
  // or the central record for an entry settled at the end. The entry's bytes
  // are read through the reader's source.
  virtual Result Unpack(std::size_t index, const CentralRecord& record) = 0;
  // An entry unpacked early whose central record gives other attributes or
  // times than its local header: they are applied now.
  virtual Result Settle(std::size_t index, const CentralRecord& central) = 0;

 protected:
  ~StreamedEntries() = default;
};

// What may be unpacked before the package's digest is known.
struct StreamLimits {
  std::uint64_t maxUnpackedBytes = 0;  // the sum of the entries' sizes; 0: none
  std::uint32_t maxEntries = 0xffff;   // the most a classic central directory counts
};

class ZipStreamReader {
 public:
  ZipStreamReader(ZipSource& source, StreamedEntries& entries, StreamLimits limits);
  ZipStreamReader(const ZipStreamReader&) = delete;
  ZipStreamReader& operator=(const ZipStreamReader&) = delete;

  // Walks and unpacks what the bytes on disk allow; reads nothing else.
  void Advance(const ArrivedBytes& held);
  // The first byte the walk waits for (the next local header), 0 for none.
  std::uint64_t Wanted() const;

  // With the whole archive on disk and advanced over, read through whole:
  // the central directory checked against the walk, and what it says
  // settled. True when every entry is in place as the whole-archive
  // extraction would put it.
  bool Finish(ZipSource& whole);

  bool stopped() const { return stopped_; }
  // Why it stopped, for the log.
  const std::string& reason() const { return reason_; }

 private:
  enum class State { kArriving, kDone, kSkipped, kDeferred };
  struct Walked {
    CentralRecord local;  // as the local header gives it
    std::uint64_t dataEnd = 0;  // after the data (and its descriptor)
    State state = State::kArriving;
  };

  bool WalkOne(const ArrivedBytes& held);
  bool ReadHeader(const ArrivedBytes& held, Walked& walked, std::uint64_t& next);
  bool Read(std::uint64_t offset, void* buffer, std::size_t size);
  void Unpack(Walked& walked, std::size_t index);
  bool Stop(std::string reason);
  bool Check(std::size_t index, const CentralRecord& central);

  ZipSource& source_;
  StreamedEntries& entries_;
  StreamLimits limits_;
  std::vector<Walked> walked_;
  std::uint64_t next_ = 0;       // where the next local header begins
  bool walkedAll_ = false;       // next_ is where the central directory begins
  std::uint64_t unpackedBytes_ = 0;
  std::size_t firstArriving_ = 0;  // no entry before it is still arriving
  bool stopped_ = false;
  std::string reason_;
};

}  // namespace zip
