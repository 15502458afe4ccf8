// Which bytes of a file are there: sorted, disjoint [first, end) ranges, with
// touching ones joined. No Windows API here.
#pragma once

#include <cstdint>
#include <vector>

namespace net {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t end = 0;  // one past the last byte
  std::uint64_t size() const { return end - first; }
  bool operator==(const ByteRange& other) const { return first == other.first && end == other.end; }
};

class ByteRanges {
 public:
  ByteRanges() = default;
  // Any ranges, in any order; empty ones are dropped.
  explicit ByteRanges(const std::vector<ByteRange>& ranges);

  void Add(std::uint64_t first, std::uint64_t end);
  // True when every byte of [first, end) is there (an empty range always is).
  bool Holds(std::uint64_t first, std::uint64_t end) const;
  // Bytes there from the file's start on: where the first gap begins.
  std::uint64_t PrefixEnd() const;
  // The first byte at or after from that is not there.
  std::uint64_t FirstMissingFrom(std::uint64_t from) const;
  // Where the next range at or after from begins (from itself when it is
  // there); limit when none does before it.
  std::uint64_t NextHeldFrom(std::uint64_t from, std::uint64_t limit) const;
  std::uint64_t Bytes() const;
  // Only what lies before end.
  ByteRanges Below(std::uint64_t end) const;

  bool empty() const { return ranges_.empty(); }
  const std::vector<ByteRange>& ranges() const { return ranges_; }
  bool operator==(const ByteRanges& other) const { return ranges_ == other.ranges_; }

 private:
  std::vector<ByteRange> ranges_;
};

}  // namespace net
