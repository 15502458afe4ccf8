#include "net/slice_plan.h"

#include <algorithm>

namespace net {

SlicePlan::SlicePlan(std::uint64_t total, const ByteRanges& held, const SliceRules& rules)
    : total_(total), rules_(rules), held_(held.Below(total)) {
  rules_.connections = std::max(1, rules_.connections);
  rules_.smallestSlice = std::max<std::uint64_t>(1, rules_.smallestSlice);
  rules_.largestSlice = std::max(rules_.largestSlice, rules_.smallestSlice);
}

bool SlicePlan::Taken(std::uint64_t at) const {
  if (held_.Holds(at, at + 1)) return true;
  return std::any_of(flying_.begin(), flying_.end(), [at](const Flying& f) { return f.first <= at && at < f.end; });
}

std::uint64_t SlicePlan::FreeRunEnd(std::uint64_t from) const {
  std::uint64_t end = held_.NextHeldFrom(from, total_);
  for (const Flying& f : flying_) {
    if (f.first >= from) end = std::min(end, f.first);
  }
  return end;
}

std::uint64_t SlicePlan::FreeBytes() const {
  ByteRanges taken = held_;
  for (const Flying& f : flying_) taken.Add(f.first, f.end);
  return total_ - taken.Below(total_).Bytes();
}

std::uint64_t SlicePlan::SliceLength() const {
  const std::uint64_t share = FreeBytes() / (2 * static_cast<std::uint64_t>(rules_.connections));
  return std::clamp(share, rules_.smallestSlice, rules_.largestSlice);
}

Slice SlicePlan::Start(std::uint64_t first, std::uint64_t runEnd, bool wholeRun) {
  std::uint64_t end = wholeRun ? runEnd : first + std::min(SliceLength(), runEnd - first);
  // No stub shorter than a slice is left behind for a connection of its own.
  if (runEnd - end < rules_.smallestSlice) end = runEnd;
  const Flying flying{nextId_++, first, end, 0};
  flying_.push_back(flying);
  return Slice{flying.id, flying.first, flying.end};
}

Slice SlicePlan::Adopt(std::uint64_t first) {
  // Alone, an open-ended answer is never cut: cutting it costs the connection.
  return Start(first, FreeRunEnd(first), rules_.connections == 1);
}

std::optional<Slice> SlicePlan::Take(std::uint64_t preferAt) {
  if (preferAt > 0 && preferAt < total_ && !Taken(preferAt)) {
    // The free run that holds preferAt begins after whatever is taken below it.
    std::uint64_t runStart = 0;
    for (const ByteRange& range : held_.ranges()) {
      if (range.end <= preferAt) runStart = std::max(runStart, range.end);
    }
    for (const Flying& f : flying_) {
      if (f.end <= preferAt) runStart = std::max(runStart, f.end);
    }
    const std::uint64_t first = preferAt - runStart < rules_.smallestSlice ? runStart : preferAt;
    return Start(first, FreeRunEnd(first), false);
  }
  for (std::uint64_t at = held_.FirstMissingFrom(0); at < total_;) {
    if (!Taken(at)) return Start(at, FreeRunEnd(at), false);
    // Past the slice that is arriving there, and past what is on disk after it.
    for (const Flying& f : flying_) {
      if (f.first <= at && at < f.end) at = f.end;
    }
    at = held_.FirstMissingFrom(at);
  }
  // Nothing free: the largest rest still to arrive is shared.
  Flying* largest = nullptr;
  for (Flying& f : flying_) {
    if (!largest || f.end - f.first - f.arrived > largest->end - largest->first - largest->arrived) largest = &f;
  }
  if (!largest) return std::nullopt;
  const std::uint64_t rest = largest->end - largest->first - largest->arrived;
  if (rest < 2 * rules_.smallestSlice) return std::nullopt;
  const std::uint64_t middle = largest->first + largest->arrived + rest / 2;
  const Flying upper{nextId_++, middle, largest->end, 0};
  largest->end = middle;
  flying_.push_back(upper);
  return Slice{upper.id, upper.first, upper.end};
}

SlicePlan::Flying* SlicePlan::Find(int id) {
  const auto it = std::find_if(flying_.begin(), flying_.end(), [id](const Flying& f) { return f.id == id; });
  return it == flying_.end() ? nullptr : &*it;
}

void SlicePlan::Arrived(int id, std::uint64_t arrived) {
  Flying* f = Find(id);
  if (!f) return;
  arrived = std::min(arrived, f->end - f->first);
  if (arrived <= f->arrived) return;
  held_.Add(f->first + f->arrived, f->first + arrived);
  f->arrived = arrived;
}

void SlicePlan::Release(int id) {
  flying_.erase(std::remove_if(flying_.begin(), flying_.end(), [id](const Flying& f) { return f.id == id; }),
                flying_.end());
}

std::uint64_t SlicePlan::EndOf(int id) const {
  const auto it = std::find_if(flying_.begin(), flying_.end(), [id](const Flying& f) { return f.id == id; });
  return it == flying_.end() ? 0 : it->end;
}

}  // namespace net
