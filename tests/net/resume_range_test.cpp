/*
 * Tests how a broken-off download is continued and when a transfer counts as stalled. PlanRange
 * turns the remembered state and the byte count on disk into a request plan, and DecideRange then
 * weighs the server's answer against that plan. DecideRange also changes the state it is given, so
 * the plan has to be made first and the tests look at the state afterwards. StallWatch is
 * separate: it gets a byte count and a millisecond tick on each call and keeps the time of the
 * last change itself.
 */
#include "net/resume_range.h"

#include <gtest/gtest.h>

#include "net/stall_watch.h"

namespace {

// Leaves held empty, which means a file without holes: PlanRange then goes by the byte count on
// disk alone.
net::ResumeState Known(const char* validator, std::uint64_t total) {
  net::ResumeState state;
  state.validator = validator;
  state.total = total;
  return state;
}

TEST(ResumeRangeTest, APartOfAKnownFileIsAskedForWithItsValidator) {
  const net::RangePlan plan = net::PlanRange(Known("\"v1\"", 1000), 400);
  EXPECT_TRUE(plan.resume);
  EXPECT_EQ(plan.from, 400u);
  EXPECT_EQ(plan.range, "bytes=400-");
  EXPECT_EQ(plan.ifRange, "\"v1\"");

  struct Case {
    const char* what;
    net::ResumeState state;
    std::uint64_t onDisk;
  };
  // Continuing needs a validator, a known total and a byte count strictly between 0 and that
  // total. If one is missing, the plan is for the whole file.
  const Case wholeAgain[] = {
      {"nothing on disk", Known("\"v1\"", 1000), 0},
      {"all of it on disk", Known("\"v1\"", 1000), 1000},
      {"more than the file on disk", Known("\"v1\"", 1000), 1200},
      {"no validator", Known("", 1000), 400},
      {"no length", Known("\"v1\"", 0), 400},
  };
  for (const Case& c : wholeAgain) EXPECT_FALSE(net::PlanRange(c.state, c.onDisk).resume) << c.what;
}

// Several connections leave holes: one part asked for continues the bytes
// before the first of them, and afterwards the file counts from its start.
TEST(ResumeRangeTest, AFileWithHolesIsContinuedFromItsFirstHole) {
  net::ResumeState state = Known("\"v1\"", 1000);
  state.held = net::ByteRanges({{0, 300}, {500, 1000}});
  // The file is already 1000 bytes long on disk, but bytes 300 to 499 were never written. The size
  // alone would make it look complete, so the end of the first held range, 300, is where the
  // request starts.
  const net::RangePlan plan = net::PlanRange(state, 1000);
  EXPECT_TRUE(plan.resume);
  EXPECT_EQ(plan.from, 300u);
  EXPECT_EQ(plan.range, "bytes=300-");
  net::AnswerHeaders answer;
  answer.status = 206;
  answer.contentRange = "bytes 300-999/1000";
  EXPECT_EQ(net::DecideRange(plan, answer, state), net::RangeVerdict::kAppend);
  EXPECT_TRUE(state.held.empty());
  EXPECT_EQ(state.validator, "\"v1\"");

  state.held = net::ByteRanges({{100, 1000}});
  EXPECT_FALSE(net::PlanRange(state, 1000).resume) << "a hole at the start: the whole file again";
  // The start is the smaller of the two counts: min(300 held, 200 on disk) = 200.
  state.held = net::ByteRanges({{0, 300}});
  EXPECT_EQ(net::PlanRange(state, 200).from, 200u) << "fewer bytes on disk than held: the disk counts";
}

TEST(ResumeRangeTest, TheAnswerDecidesWhetherTheBytesOnDiskAreContinued) {
  struct Case {
    const char* what;
    long status;
    const char* contentRange;
    net::RangeVerdict verdict;
  };
  // Content-Range names its last byte inclusively, so the rest of a 1000-byte file from 400 is
  // 400-999. Start, end and total must all fit the plan before bytes may be appended.
  const Case cases[] = {
      {"the rest, as asked", 206, "bytes 400-999/1000", net::RangeVerdict::kAppend},
      {"letter case and spaces", 206, "Bytes  400-999/1000 ", net::RangeVerdict::kAppend},
      {"the validator changed: the whole new file", 200, "", net::RangeVerdict::kStartOver},
      {"another start", 206, "bytes 0-999/1000", net::RangeVerdict::kRefuse},
      {"another total", 206, "bytes 400-1199/1200", net::RangeVerdict::kRefuse},
      {"not up to the end", 206, "bytes 400-499/1000", net::RangeVerdict::kRefuse},
      {"unknown total", 206, "bytes 400-999/*", net::RangeVerdict::kRefuse},
      {"no Content-Range", 206, "", net::RangeVerdict::kRefuse},
      {"garbage", 206, "bytes 400-99x/1000", net::RangeVerdict::kRefuse},
  };
  for (const Case& c : cases) {
    // Made anew for each case, because DecideRange clears the state on every verdict but kAppend.
    net::ResumeState state = Known("\"v1\"", 1000);
    const net::RangePlan plan = net::PlanRange(state, 400);
    net::AnswerHeaders answer;
    answer.status = c.status;
    answer.contentRange = c.contentRange;
    EXPECT_EQ(net::DecideRange(plan, answer, state), c.verdict) << c.what;
    // Only a continued file keeps what was known; anything else starts over.
    EXPECT_EQ(state.validator.empty(), c.verdict != net::RangeVerdict::kAppend) << c.what;
  }
  // A part nobody asked for is refused too.
  net::ResumeState none;
  net::AnswerHeaders part;
  part.status = 206;
  part.contentRange = "bytes 0-9/10";
  EXPECT_EQ(net::DecideRange(net::PlanRange(none, 0), part, none), net::RangeVerdict::kRefuse);
}

TEST(ResumeRangeTest, AWholeBodyRemembersWhatALaterAttemptContinuesBy) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    const char* validator;
    std::uint64_t total;
  };
  // Validator and total are kept only as a pair: when either is missing, both end up empty, even
  // if the other was in the headers. An encoded body keeps neither.
  const Case cases[] = {
      {"ETag first", {"HTTP/1.1 200 OK", "ETag: \"abc\"", "Last-Modified: Tue, 15 Dec 2026 10:00:00 GMT",
                      "Content-Length: 1000"}, "\"abc\"", 1000},
      {"Last-Modified without an ETag", {"HTTP/1.1 200 OK", "last-modified: Tue, 15 Dec 2026 10:00:00 GMT",
                                         "content-length: 1000\r\n"}, "Tue, 15 Dec 2026 10:00:00 GMT", 1000},
      {"a weak ETag gives way to the date", {"HTTP/1.1 200 OK", "ETag: W/\"abc\"",
                                             "Last-Modified: Tue, 15 Dec 2026 10:00:00 GMT", "Content-Length: 9"},
       "Tue, 15 Dec 2026 10:00:00 GMT", 9},
      {"no validator", {"HTTP/1.1 200 OK", "Content-Length: 1000"}, "", 0},
      {"no length", {"HTTP/1.1 200 OK", "ETag: \"abc\""}, "", 0},
      {"an encoded body", {"HTTP/1.1 200 OK", "ETag: \"abc\"", "Content-Encoding: gzip", "Content-Length: 90"}, "", 0},
      {"only the final answer counts", {"HTTP/1.1 302 Found", "ETag: \"redirect\"", "Content-Length: 0", "",
                                        "HTTP/1.1 200 OK", "ETag: \"final\"", "Content-Length: 1000"},
       "\"final\"", 1000},
  };
  for (const Case& c : cases) {
    net::AnswerHeaders answer;
    for (const char* line : c.lines) answer.TakeLine(line);
    // Old values are put in first, so a case expecting "" and 0 shows that they were really
    // cleared.
    net::ResumeState state = Known("\"old\"", 5);
    EXPECT_EQ(net::DecideRange(net::PlanRange(state, 0), answer, state), net::RangeVerdict::kStartOver) << c.what;
    EXPECT_EQ(state.validator, c.validator) << c.what;
    EXPECT_EQ(state.total, c.total) << c.what;
  }
}

TEST(ResumeRangeTest, AnotherDownloadForgetsWhatWasKnown) {
  net::ResumeState state = Known("\"v1\"", 1000);
  // The first binding clears the state too, since what it held belonged to no known address and
  // path.
  state.BindTo(L"https://a/p.zip", L"C:\\p.zip");
  EXPECT_TRUE(state.validator.empty());
  state.validator = "\"v1\"";
  state.total = 1000;
  state.BindTo(L"https://a/p.zip", L"C:\\p.zip");
  EXPECT_EQ(state.validator, "\"v1\"");
  state.BindTo(L"https://a/p.zip", L"D:\\p.zip");
  EXPECT_TRUE(state.validator.empty());
}

TEST(StallWatchTest, OnlyACountThatStaysForTheWholeLimitIsAStall) {
  // The limit is inclusive: counted from tick 1000, 30999 is 29999 ms and no stall, 31000 is 30000
  // ms and one.
  net::StallWatch watch(30000);
  EXPECT_FALSE(watch.Stalled(0, 1000));
  EXPECT_FALSE(watch.Stalled(0, 30999));
  EXPECT_TRUE(watch.Stalled(0, 31000));
  EXPECT_FALSE(watch.Stalled(10, 31001));  // a byte moved: the wait starts again
  EXPECT_FALSE(watch.Stalled(10, 61000));
  EXPECT_TRUE(watch.Stalled(10, 61001));
  // The tick count wraps after 49 days.
  net::StallWatch wrapping(30000);
  // 0xFFFFF000 lies 4096 ms before the wrap, so tick 1000 is 5096 ms later and tick 30000 is 34096
  // ms later. Unsigned 32-bit subtraction gives these differences across the wrap.
  EXPECT_FALSE(wrapping.Stalled(5, 0xFFFFF000u));
  EXPECT_FALSE(wrapping.Stalled(5, 1000));
  EXPECT_TRUE(wrapping.Stalled(5, 30000));
}

}  // namespace
