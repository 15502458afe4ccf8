#include "net/byte_ranges.h"

#include <algorithm>

namespace net {

ByteRanges::ByteRanges(const std::vector<ByteRange>& ranges) {
  for (const ByteRange& range : ranges) Add(range.first, range.end);
}

void ByteRanges::Add(std::uint64_t first, std::uint64_t end) {
  if (first >= end) return;
  // The ranges that touch or overlap [first, end) become one.
  auto from = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                               [](const ByteRange& range, std::uint64_t at) { return range.end < at; });
  auto to = from;
  while (to != ranges_.end() && to->first <= end) {
    first = std::min(first, to->first);
    end = std::max(end, to->end);
    ++to;
  }
  from = ranges_.erase(from, to);
  ranges_.insert(from, ByteRange{first, end});
}

bool ByteRanges::Holds(std::uint64_t first, std::uint64_t end) const {
  if (first >= end) return true;
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), first,
                                   [](std::uint64_t at, const ByteRange& range) { return at < range.end; });
  return it != ranges_.end() && it->first <= first && end <= it->end;
}

std::uint64_t ByteRanges::PrefixEnd() const {
  return !ranges_.empty() && ranges_.front().first == 0 ? ranges_.front().end : 0;
}

std::uint64_t ByteRanges::FirstMissingFrom(std::uint64_t from) const {
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), from,
                                   [](std::uint64_t at, const ByteRange& range) { return at < range.end; });
  return it != ranges_.end() && it->first <= from ? it->end : from;
}

std::uint64_t ByteRanges::NextHeldFrom(std::uint64_t from, std::uint64_t limit) const {
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), from,
                                   [](std::uint64_t at, const ByteRange& range) { return at < range.end; });
  if (it == ranges_.end()) return limit;
  return std::min(limit, std::max(from, it->first));
}

std::uint64_t ByteRanges::Bytes() const {
  std::uint64_t bytes = 0;
  for (const ByteRange& range : ranges_) bytes += range.size();
  return bytes;
}

ByteRanges ByteRanges::Below(std::uint64_t end) const {
  ByteRanges below;
  for (const ByteRange& range : ranges_) {
    if (range.first >= end) break;
    below.ranges_.push_back({range.first, std::min(range.end, end)});
  }
  return below;
}

}  // namespace net
