/*
 * Checks, table by table, the rules that bound a download: how large a package may grow, which
 * status counts as a delivery, how many bytes an answer announces, and when a body or a slow
 * transfer must end. The announced size and the ceiling meet in the BodyBounds that CheckBody
 * judges. Those rules work on plain values, while RateFloorWatch remembers earlier samples, so its
 * steps must come in time order on a fresh object.
 */
#include "net/transfer_limits.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/resume_range.h"

namespace {

// 64 bits wide, so that 4096 * kMiB (2^32) does not wrap to 0.
constexpr std::uint64_t kMiB = 1024 * 1024;

// The rows follow 64 + 4 * appSize in MiB, capped at 4096: 300 gives 1264, 1007 gives 4092 and
// 1008 meets the cap exactly. With UINT32_MAX the same sum kept in 32 bits would wrap to 60, so
// the last row demands wider arithmetic.
TEST(TransferLimitsTest, ThePackageMayBeFourTimesItsAppSizeAndSomeAtMostFourGiB) {
  struct Case {
    const char* what;
    std::uint32_t appSize;
    std::uint64_t maxBytes;
  };
  const Case cases[] = {
      {"no AppSize: only the ceiling", 0, 4096 * kMiB},
      {"a small client", 1, 68 * kMiB},
      {"the sample's 300 MB", 300, 1264 * kMiB},
      {"just under the ceiling", 1007, 4092 * kMiB},
      {"the ceiling", 1008, 4096 * kMiB},
      {"past it", 1009, 4096 * kMiB},
      {"the largest AppSize", UINT32_MAX, 4096 * kMiB},
  };
  for (const Case& c : cases) EXPECT_EQ(net::PackageLimits(c.appSize).maxBytes, c.maxBytes) << c.what;
}

// Status 0, where no answer came, and redirects that were not followed count as failures, just
// like 404 and 500.
TEST(TransferLimitsTest, OnlyATwoHundredAnswerDelivers) {
  struct Case {
    long status;
    bool delivers;
  };
  const Case cases[] = {{200, true}, {206, true}, {204, true}, {0, false},   {199, false}, {301, false},
                        {302, false}, {304, false}, {307, false}, {404, false}, {500, false}};
  for (const Case& c : cases) EXPECT_EQ(net::AnswerDelivers(c.status), c.delivers) << c.status;
}

TEST(TransferLimitsTest, TheAnnouncedBodyIsTheRangeElseAnIdentityLength) {
  struct Case {
    const char* what;
    long status;
    const char* contentRange;
    const char* contentEncoding;
    bool lengthKnown;
    std::uint64_t contentLength;
    // nullopt means the size is unknown, which differs from an announced 0: an empty body may not
    // carry a single byte.
    std::optional<std::uint64_t> announced;
  };
  // For a part the range wins over the length: 400-999 is 999 - 400 + 1 = 600 bytes, although the
  // length says 900.
  const Case cases[] = {
      {"a whole body", 200, "", "", true, 1000, 1000},
      {"an empty one", 200, "", "", true, 0, 0},
      {"identity written out", 200, "", "Identity", true, 1000, 1000},
      {"chunked", 200, "", "", false, 0, std::nullopt},
      {"gzip: the length counts the encoded bytes", 200, "", "gzip", true, 1000, std::nullopt},
      {"a part: its range, whatever the length says", 206, "bytes 400-999/1000", "", true, 900, 600},
      {"a part without a range: its length", 206, "", "", true, 600, 600},
  };
  for (const Case& c : cases) {
    net::AnswerHeaders answer;
    answer.status = c.status;
    answer.contentRange = c.contentRange;
    answer.contentEncoding = c.contentEncoding;
    answer.lengthKnown = c.lengthKnown;
    answer.contentLength = c.contentLength;
    EXPECT_EQ(net::AnnouncedBodyBytes(answer), c.announced) << c.what;
  }
}

TEST(TransferLimitsTest, ABodyEndsPastItsAnnouncementOrTheCallersLimit) {
  using net::BodyVerdict;
  struct Case {
    const char* what;
    // In order: the announced bytes if known, the bytes already on disk, and the limit for the
    // whole file, where 0 means no limit.
    net::BodyBounds bounds;
    std::uint64_t received;
    BodyVerdict verdict;
  };
  // The limit is held against disk plus body, and the announced size is enough to refuse: 4000 +
  // 1001 = 5001 passes 5000 with nothing received yet. The announcement covers only this body, so
  // it is compared with the received bytes alone.
  const Case cases[] = {
      {"nothing announced, no limit", {std::nullopt, 0, 0}, 1u << 30, BodyVerdict::kGo},
      {"all that was announced", {1000, 0, 0}, 1000, BodyVerdict::kGo},
      {"one byte more", {1000, 0, 0}, 1001, BodyVerdict::kLongerThanAnnounced},
      {"up to the limit", {std::nullopt, 0, 5000}, 5000, BodyVerdict::kGo},
      {"past the limit", {std::nullopt, 0, 5000}, 5001, BodyVerdict::kOverLimit},
      {"announced past the limit: refused before a byte", {6000, 0, 5000}, 0, BodyVerdict::kOverLimit},
      {"announced up to the limit", {5000, 0, 5000}, 0, BodyVerdict::kGo},
      {"a continued file counts its bytes on disk", {std::nullopt, 4000, 5000}, 1001, BodyVerdict::kOverLimit},
      {"the rest of a file that fits", {1000, 4000, 5000}, 1000, BodyVerdict::kGo},
      {"the rest of a file that does not", {1001, 4000, 5000}, 0, BodyVerdict::kOverLimit},
      {"more on disk than the limit", {std::nullopt, 6000, 5000}, 1, BodyVerdict::kOverLimit},
      {"longer than announced wins over the limit", {10, 0, 5000}, 6000, BodyVerdict::kLongerThanAnnounced},
  };
  for (const Case& c : cases) EXPECT_EQ(net::CheckBody(c.bounds, c.received), c.verdict) << c.what;
}

TEST(TransferLimitsTest, ADripEndsOnceTheAverageOfAWindowIsBelowTheFloor) {
  struct Step {
    std::uint32_t ms;
    std::uint64_t bytes;
    bool tooSlow;
  };
  struct Case {
    const char* what;
    std::uint32_t startMs;
    std::vector<Step> steps;  // ms after startMs
  };
  // Checked about once a second, as libcurl's progress callback does.
  const auto every = [](std::uint32_t fromMs, std::uint32_t toMs, std::uint64_t bytesAtFrom, std::uint64_t perSecond,
                        bool tooSlow) {
    std::vector<Step> steps;
    for (std::uint32_t ms = fromMs; ms <= toMs; ms += 1000) {
      // The byte count is a running total, not the bytes since the last step. Multiplying before
      // dividing keeps it exact: 100 per second after 67000 ms adds 6700.
      steps.push_back({ms, bytesAtFrom + perSecond * (ms - fromMs) / 1000, tooSlow});
    }
    return steps;
  };
  const auto join = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"slow but above the floor", 0, every(0, 300000, 0, 1100, false)},
      {"exactly the floor", 0, every(0, 300000, 0, 1024, false)},
      {"a drip: free for the first minute, then ended",
       0, join(every(0, 59000, 0, 100, false), every(60000, 62000, 6000, 100, true))},
      {"silence is the stall watch's, until the first minute has passed", 0,
       join(every(0, 59000, 0, 0, false), {{60000, 0, true}})},
      {"fast, then a drip: ended once a whole window holds only the drip", 0,
       join(every(0, 60000, 0, 100000, false),
            join(every(61000, 119000, 6000000, 100, false), every(128000, 129000, 6006700, 100, true)))},
      {"the clock wraps", 0xFFFF0000u, join(every(0, 59000, 0, 100, false), {{60000, 6000, true}})},
      {"checked seldom", 0, {{0, 0, false}, {30000, 10, false}, {70000, 20, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new watch for each case, since samples kept from the previous one would distort the
    // average.
    net::RateFloorWatch watch;
    for (const Step& s : c.steps) {
      ASSERT_EQ(watch.TooSlow(s.bytes, c.startMs + s.ms), s.tooSlow) << "at " << s.ms << " ms, " << s.bytes << " bytes";
    }
  }
}

// At 2000 ms the whole run still averages 550 bytes/s, above the floor of 500. Only the last
// window, 1100 - 1000 = 100 bytes, is too slow, so the verdict must come from the window and not
// from the total.
TEST(TransferLimitsTest, TheFloorIsTheCallers) {
  net::RateFloorWatch watch(net::RateFloor{2000, 1000, 500});
  EXPECT_FALSE(watch.TooSlow(0, 0));
  EXPECT_FALSE(watch.TooSlow(1000, 1000));
  EXPECT_FALSE(watch.TooSlow(1100, 1999)) << "in the grace";
  EXPECT_TRUE(watch.TooSlow(1100, 2000)) << "100 bytes in the last second";
}

}  // namespace
