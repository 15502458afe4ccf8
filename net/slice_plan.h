// Several connections for one large file: which part each one asks for. The
// file is cut into slices, the lowest missing bytes first, so that the part
// from the start grows almost as fast as the whole (the unpacking follows
// it); a slice is long while much is left and shortens towards the end, so
// that the connections finish together. A connection with nothing left to
// take halves the largest slice still arriving. No Windows API here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "net/byte_ranges.h"

namespace net {

// The numbers and why they are these: bench/README.md.
struct SliceRules {
  int connections = 6;
  std::uint64_t smallestSlice = 1u << 20;  // no slice is shorter, unless the file's end makes it so
  std::uint64_t largestSlice = 16u << 20;
  // A slice whose connection brings nothing for this long goes to another.
  std::uint32_t sliceStallMs = 10000;
};

struct Slice {
  int id = 0;
  std::uint64_t first = 0;
  std::uint64_t end = 0;
};

class SlicePlan {
 public:
  // held: what is on disk already; only the rest is asked for.
  SlicePlan(std::uint64_t total, const ByteRanges& held, const SliceRules& rules);

  // The answer to an open-ended request that starts at first: it becomes the
  // first slice, cut where a slice ends (the whole free run when that is
  // short, or with one connection).
  Slice Adopt(std::uint64_t first);
  // The next slice for a free connection: the lowest bytes nobody has or is
  // fetching, or those at preferAt when it is such a byte (the part the
  // unpacking waits for); else the upper half of the slice with most left
  // to arrive, when that is at least two smallest slices. None: nothing to do.
  std::optional<Slice> Take(std::uint64_t preferAt = 0);
  // The slice's bytes from its first on are on disk up to first + arrived.
  void Arrived(int id, std::uint64_t arrived);
  // Its connection is done with it, whole or not: the rest is free again.
  void Release(int id);
  // Where the slice now ends: a later Take may have given its upper half to
  // another connection. 0 for a slice that is no longer in flight.
  std::uint64_t EndOf(int id) const;

  bool Complete() const { return held_.Holds(0, total_); }
  const ByteRanges& held() const { return held_; }
  std::uint64_t total() const { return total_; }
  int inFlight() const { return static_cast<int>(flying_.size()); }

 private:
  struct Flying {
    int id = 0;
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    std::uint64_t arrived = 0;
  };
  // Bytes neither on disk nor asked for, and where the next such run lies.
  bool Taken(std::uint64_t at) const;
  std::uint64_t FreeRunEnd(std::uint64_t from) const;
  std::uint64_t FreeBytes() const;
  std::uint64_t SliceLength() const;
  Slice Start(std::uint64_t first, std::uint64_t runEnd, bool wholeRun);
  Flying* Find(int id);

  std::uint64_t total_;
  SliceRules rules_;
  ByteRanges held_;
  std::vector<Flying> flying_;
  int nextId_ = 1;
};

}  // namespace net
