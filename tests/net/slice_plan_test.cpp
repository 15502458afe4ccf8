// The parts several connections ask for: sizes, how many, what a failed
// connection gives back, and a file continued with holes in it.
#include "net/slice_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::uint64_t kMiB = 1u << 20;

net::SliceRules Rules(int connections = 4) {
  net::SliceRules rules;
  rules.connections = connections;
  rules.smallestSlice = 2 * kMiB;
  rules.largestSlice = 16 * kMiB;
  return rules;
}

// Every connection takes a slice, the one that took first is done first,
// then takes again: the slices in the order they were asked for.
std::vector<net::Slice> DownloadAll(net::SlicePlan& plan, std::uint64_t from, int connections) {
  std::vector<net::Slice> asked{plan.Adopt(from)};
  std::vector<net::Slice> flying = asked;
  while (!flying.empty()) {
    while (static_cast<int>(flying.size()) < connections) {
      const std::optional<net::Slice> slice = plan.Take();
      if (!slice) break;
      asked.push_back(*slice);
      flying.push_back(*slice);
    }
    const net::Slice done = flying.front();
    flying.erase(flying.begin());
    plan.Arrived(done.id, plan.EndOf(done.id) - done.first);
    plan.Release(done.id);
  }
  return asked;
}

TEST(SlicePlanTest, SlicesShortenTowardsTheEndAndCoverTheFile) {
  struct Case {
    const char* what;
    std::uint64_t total;
    std::size_t slices;     // requests in all, the first one included
    std::uint64_t longest;  // of them
  };
  const Case cases[] = {
      {"smaller than a slice: one request", 300000, 1, 300000},
      {"a slice and a half: still one", 3 * kMiB, 1, 3 * kMiB},
      {"three slices", 6 * kMiB, 3, 2 * kMiB},
      {"the bench's package", 129 * kMiB, 23, 16 * kMiB},
      {"half a gigabyte", 512 * kMiB, 47, 16 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::SlicePlan plan(c.total, net::ByteRanges(), Rules());
    const std::vector<net::Slice> asked = DownloadAll(plan, 0, 4);
    EXPECT_TRUE(plan.Complete());
    EXPECT_EQ(asked.size(), c.slices);
    std::uint64_t longest = 0;
    for (std::size_t i = 0; i < asked.size(); ++i) {
      const std::uint64_t length = asked[i].end - asked[i].first;
      longest = std::max(longest, length);
      // Only the file's end makes a slice shorter than the smallest.
      if (asked[i].end != c.total) {
        EXPECT_GE(length, 2 * kMiB) << "slice " << i;
      }
      // In file order: what arrives first is what unpacks first.
      if (i > 0) {
        EXPECT_EQ(asked[i].first, asked[i - 1].end) << "slice " << i;
      }
    }
    EXPECT_EQ(longest, c.longest);
    // The last slices are the short ones: the connections end together.
    for (std::size_t i = asked.size() > 4 ? asked.size() - 4 : asked.size(); i < asked.size(); ++i) {
      EXPECT_LT(asked[i].end - asked[i].first, 4 * kMiB) << "slice " << i;
    }
  }
}

TEST(SlicePlanTest, WhatAFailedConnectionLeftIsTakenAgain) {
  net::SlicePlan plan(40 * kMiB, net::ByteRanges(), Rules());
  const net::Slice first = plan.Adopt(0);
  const net::Slice second = *plan.Take();
  // The second connection breaks off a megabyte into its slice.
  plan.Arrived(second.id, kMiB);
  plan.Release(second.id);
  const std::optional<net::Slice> again = plan.Take();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->first, second.first + kMiB);
  EXPECT_TRUE(plan.held().Holds(second.first, second.first + kMiB));
  EXPECT_EQ(plan.held().PrefixEnd(), 0u);
  plan.Arrived(first.id, first.end - first.first);
  EXPECT_EQ(plan.held().PrefixEnd(), second.first + kMiB);
}

TEST(SlicePlanTest, AContinuedFileAsksOnlyForItsHoles) {
  struct Case {
    const char* what;
    std::vector<net::ByteRange> held;
    std::uint64_t from;  // where the first request starts: the first missing byte
    std::size_t requests;
  };
  const Case cases[] = {
      {"two holes", {{0, 10 * kMiB}, {20 * kMiB, 30 * kMiB}}, 10 * kMiB, 9},
      {"a hole at the start", {{3 * kMiB, 40 * kMiB}}, 0, 1},
      {"a hole shorter than a slice", {{0, 10 * kMiB}, {11 * kMiB, 40 * kMiB}}, 10 * kMiB, 1},
      {"everything but the end", {{0, 39 * kMiB}}, 39 * kMiB, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const net::ByteRanges held(c.held);
    net::SlicePlan plan(40 * kMiB, held, Rules());
    const std::vector<net::Slice> asked = DownloadAll(plan, c.from, 4);
    EXPECT_EQ(asked.size(), c.requests);
    EXPECT_EQ(asked.front().first, c.from);
    // Each hole exactly once, nothing that was on disk.
    net::ByteRanges got = held;
    std::uint64_t bytes = 0;
    for (const net::Slice& slice : asked) {
      for (const net::ByteRange& range : held.ranges()) {
        EXPECT_TRUE(slice.end <= range.first || slice.first >= range.end) << slice.first << "-" << slice.end;
      }
      got.Add(slice.first, slice.end);
      bytes += slice.end - slice.first;
    }
    EXPECT_EQ(bytes, 40 * kMiB - held.Bytes());
    EXPECT_TRUE(got.Holds(0, 40 * kMiB));
    EXPECT_TRUE(plan.Complete());
  }
}

TEST(SlicePlanTest, ThePartTheUnpackingWaitsForGoesFirst) {
  net::SlicePlan plan(100 * kMiB, net::ByteRanges(), Rules());
  const net::Slice first = plan.Adopt(0);
  EXPECT_EQ(first.end, 100 * kMiB / 8);
  // The unpacking has read a header that says the next one is near the end.
  const std::optional<net::Slice> wanted = plan.Take(99 * kMiB + 12345);
  ASSERT_TRUE(wanted);
  EXPECT_EQ(wanted->first, 99 * kMiB + 12345);
  EXPECT_EQ(wanted->end, 100 * kMiB);
  // A wish close to where free bytes begin starts there, and one for bytes
  // already asked for changes nothing.
  const std::optional<net::Slice> near = plan.Take(first.end + 1000);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->first, first.end);
  const std::optional<net::Slice> next = plan.Take(first.end + 1000);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->first, near->end);
}

TEST(SlicePlanTest, AConnectionWithNothingLeftSharesTheLargestRest) {
  net::SlicePlan plan(6 * kMiB, net::ByteRanges(), Rules(2));
  const net::Slice a = plan.Adopt(0);
  const net::Slice b = *plan.Take();
  const net::Slice c = *plan.Take();
  ASSERT_EQ(c.end, 6 * kMiB);
  plan.Arrived(a.id, a.end - a.first);
  plan.Release(a.id);
  plan.Arrived(c.id, c.end - c.first);
  plan.Release(c.id);
  // b's connection is slow: a kilobyte of its 2 MiB. Its rest is less than
  // two slices, so nobody takes half.
  plan.Arrived(b.id, 1024);
  EXPECT_FALSE(plan.Take());

  // Every byte is asked for; the first slice has 4 MiB still to come and the
  // others are done: a free connection takes its upper half.
  net::SlicePlan large(40 * kMiB, net::ByteRanges(), Rules());
  const net::Slice head = large.Adopt(0);
  ASSERT_EQ(head.end, 5 * kMiB);
  while (large.held().Bytes() + head.end < 40 * kMiB) {
    const std::optional<net::Slice> slice = large.Take();
    ASSERT_TRUE(slice);
    large.Arrived(slice->id, slice->end - slice->first);
    large.Release(slice->id);
  }
  large.Arrived(head.id, kMiB);
  const std::optional<net::Slice> half = large.Take();
  ASSERT_TRUE(half);
  EXPECT_EQ(half->first, 3 * kMiB);
  EXPECT_EQ(half->end, 5 * kMiB);
  EXPECT_EQ(large.EndOf(head.id), 3 * kMiB);
  EXPECT_FALSE(large.Take()) << "2 MiB left on each: nothing more to share";
}

TEST(ByteRangesTest, RangesJoinAndAnswerWhatIsThere) {
  net::ByteRanges ranges({{10, 20}, {0, 5}, {20, 30}, {40, 50}, {45, 60}, {7, 7}});
  EXPECT_EQ(ranges.ranges(), (std::vector<net::ByteRange>{{0, 5}, {10, 30}, {40, 60}}));
  EXPECT_EQ(ranges.PrefixEnd(), 5u);
  EXPECT_EQ(ranges.Bytes(), 45u);
  EXPECT_TRUE(ranges.Holds(12, 30));
  EXPECT_FALSE(ranges.Holds(4, 6));
  EXPECT_TRUE(ranges.Holds(70, 70));
  EXPECT_EQ(ranges.FirstMissingFrom(0), 5u);
  EXPECT_EQ(ranges.FirstMissingFrom(7), 7u);
  EXPECT_EQ(ranges.FirstMissingFrom(15), 30u);
  EXPECT_EQ(ranges.NextHeldFrom(31, 100), 40u);
  EXPECT_EQ(ranges.NextHeldFrom(12, 100), 12u);
  EXPECT_EQ(ranges.NextHeldFrom(61, 100), 100u);
  ranges.Add(5, 10);
  EXPECT_EQ(ranges.PrefixEnd(), 30u);
  EXPECT_EQ(ranges.Below(45).ranges(), (std::vector<net::ByteRange>{{0, 30}, {40, 45}}));
}

}  // namespace
