// A large file over several connections: slices written where they belong,
// a slice that breaks off or stalls fetched again, a server that answers a
// part with the whole file, a file that changes between slices, a continued
// file that asks only for its holes, and the part the unpacking waits for
// asked for first. The link is capped, so that the connections overlap.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <thread>

#include "net/arrival_listener.h"
#include "net/curl_download.h"
#include "net/resume_range.h"
#include "net/slice_plan.h"
#include "net/winhttp_download.h"
#include "tests/net/download_fixture.h"
#include "tests/support/log_tail.h"

namespace net_test {
namespace {

using testing_support::TestServer;

constexpr std::uint64_t kSize = 4000000;
constexpr std::uint64_t kKiB = 1024;

net::SliceRules TestRules() {
  net::SliceRules rules;
  rules.connections = 4;
  rules.smallestSlice = 256 * kKiB;
  rules.largestSlice = 1024 * kKiB;
  rules.sliceStallMs = 2000;
  return rules;
}

// What the unpacking would hear.
class RecordingArrivals : public net::ArrivalListener {
 public:
  void Arrived(const net::ByteRanges& held, std::uint64_t total) override {
    std::lock_guard<std::mutex> lock(mutex_);
    last_ = held;
    total_ = total;
    ++calls_;
  }
  void StartedOver() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++startedOver_;
  }
  std::uint64_t Wanted() override { return wanted; }

  net::ByteRanges last() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
  }
  std::uint64_t total() const { return total_; }
  int calls() const { return calls_; }
  int startedOver() const { return startedOver_; }
  std::uint64_t wanted = 0;

 private:
  mutable std::mutex mutex_;
  net::ByteRanges last_;
  std::uint64_t total_ = 0;
  int calls_ = 0;
  int startedOver_ = 0;
};

class DownloadSlicesTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    // 1 MiB/s a connection, 3 in all: four connections overlap for a while.
    server_.SetLink(1024 * kKiB, 3 * 1024 * kKiB);
  }
  void TearDown() override {
    server_.SetLink(0, 0);
    server_.SetFault("");
    DownloadTest::TearDown();
  }

  int Run(const std::wstring& url, net::ResumeState& resume, RecordingArrivals* arrivals = nullptr) {
    std::string code;
    std::wstring message;
    int bWork = 1;
    resume.BindTo(url, Target());
    return DownloadFileByCurl(code, message, url, Target(), &bWork, &resume, {}, arrivals, TestRules());
  }

  // The bodies of path after mark. A body the client stopped reading (a
  // slice given to another connection) is logged once the server notices:
  // they are read once what arrived is whole, or after a few seconds.
  std::vector<TestServer::Body> Bodies(std::size_t mark, const std::string& path,
                                       const net::ByteRanges& whole = net::ByteRanges({{0, kSize}})) const {
    std::vector<TestServer::Body> bodies;
    for (int i = 0; i < 50; ++i) {
      bodies = server_.BodiesSince(mark);
      bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                  [&](const TestServer::Body& b) { return b.path != path; }),
                   bodies.end());
      net::ByteRanges sent;
      for (const TestServer::Body& body : bodies) sent.Add(body.first, body.first + body.sent);
      if (std::all_of(whole.ranges().begin(), whole.ranges().end(),
                      [&](const net::ByteRange& r) { return sent.Holds(r.first, r.end); })) {
        break;
      }
      ::Sleep(100);
    }
    return bodies;
  }
  static std::size_t Connections(const std::vector<TestServer::Body>& bodies) {
    std::vector<std::size_t> seen;
    for (const TestServer::Body& body : bodies) {
      if (std::find(seen.begin(), seen.end(), body.connection) == seen.end()) seen.push_back(body.connection);
    }
    return seen.size();
  }
  static std::uint64_t Sent(const std::vector<TestServer::Body>& bodies) {
    std::uint64_t sent = 0;
    for (const TestServer::Body& body : bodies) sent += body.sent;
    return sent;
  }
  // Two bodies on different connections were on their way at once.
  static bool Overlapped(const std::vector<TestServer::Body>& bodies) {
    for (const TestServer::Body& a : bodies) {
      for (const TestServer::Body& b : bodies) {
        if (a.connection != b.connection && a.began < b.ended && b.began < a.ended) return true;
      }
    }
    return false;
  }
  // What an earlier attempt of several connections left of url: two parts,
  // zeros between, and the state that knows it.
  net::ResumeState LeaveTwoParts(const std::wstring& url) const {
    std::string partial(3000000, '\0');
    partial.replace(0, 1000000, TestServer::Pattern(0, 1000000));
    partial.replace(2000000, 1000000, TestServer::Pattern(2000000, 1000000));
    WriteTarget(partial);
    net::ResumeState resume = KnownResume(url, Target(), "\"pattern-4000000\"", kSize);
    resume.held = net::ByteRanges({{0, 1000000}, {2000000, 3000000}});
    return resume;
  }
  // A docroot file of random bytes, and its name on the server.
  std::string ServeRandom(const std::wstring& name, unsigned seed) const {
    std::string bytes(kSize, '\0');
    std::mt19937 random(seed);
    for (char& c : bytes) c = static_cast<char>(random());
    EXPECT_TRUE(testing_support::WriteWholeFile(std::wstring(LANQI_NET_DOCROOT_W) + L"\\" + name, bytes));
    return bytes;
  }
};

TEST_F(DownloadSlicesTest, SeveralConnectionsShareALargeFile) {
  testing_support::LogTail log;
  const std::size_t mark = server_.Mark();
  const std::wstring url = server_.HttpsUrl(L"/file/4000000");
  net::ResumeState resume;
  RecordingArrivals arrivals;
  ASSERT_EQ(Run(url, resume, &arrivals), 1);

  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
  const std::vector<TestServer::Body> bodies = Bodies(mark, "/file/4000000");
  // Four at once; the first answer's connection closes where its slice is cut.
  EXPECT_GE(Connections(bodies), 4u);
  EXPECT_TRUE(Overlapped(bodies));
  // What the server sent past the cut before it noticed is all that came twice.
  EXPECT_GE(Sent(bodies), kSize);
  EXPECT_LE(Sent(bodies), kSize + 256 * kKiB);
  for (const TestServer::Body& body : bodies) EXPECT_EQ(body.status, 206);
  // Progress and the total are those of the whole file.
  EXPECT_EQ(g_dwDownloadTotal, kSize);
  EXPECT_EQ(listener_.Last(), 1.0f);
  EXPECT_TRUE(arrivals.last().Holds(0, kSize));
  EXPECT_EQ(arrivals.total(), kSize);
  EXPECT_GT(arrivals.calls(), 4);
  EXPECT_EQ(arrivals.startedOver(), 0);
  EXPECT_TRUE(resume.held.Holds(0, kSize));
  EXPECT_EQ(resume.validator, "\"pattern-4000000\"");
  bool announced = false;
  for (const std::string& line : log.Lines()) {
    announced = announced || line.find("[DownloadFileByCurl] 4 connections for the 4000000 bytes left of 4000000") == 0;
  }
  EXPECT_TRUE(announced);
}

TEST_F(DownloadSlicesTest, APartThatBreaksOffIsFetchedAgain) {
  struct Case {
    const char* what;
    const char* fault;
    const char* logged;  // in the retry's log line
  };
  const Case cases[] = {
      {"the connection is reset", "part drop 1500000\n", "broke off (curl_code="},
      {"the connection goes quiet", "part stall 1500000\n", "broke off (curl_code=28,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::DeleteFileW(Target().c_str());
    testing_support::LogTail log;
    server_.SetFault(c.fault);
    const std::size_t mark = server_.Mark();
    net::ResumeState resume;
    ASSERT_EQ(Run(server_.HttpsUrl(L"/file/4000000"), resume), 1);

    EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
    const std::vector<TestServer::Body> bodies = Bodies(mark, "/file/4000000");
    // The broken part's rest is asked for where its bytes on disk end.
    const auto broken = std::find_if(bodies.begin(), bodies.end(), [](const TestServer::Body& b) {
      return b.first < 1500000 && b.first + b.sent == 1500000;
    });
    ASSERT_NE(broken, bodies.end());
    EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(), [](const TestServer::Body& b) { return b.first == 1500000; }));
    EXPECT_LE(Sent(bodies), kSize + 256 * kKiB);
    bool retried = false;
    for (const std::string& line : log.Lines()) {
      retried = retried || (line.find("[DownloadFileByCurl] bytes 1500000-") == 0 && line.find(c.logged) != std::string::npos);
    }
    EXPECT_TRUE(retried) << c.logged;
  }
}

// The connections after the first one are reset as soon as they are taken,
// as by a server that takes one connection a client: their slices are asked
// for again, and the download completes over the connections that work.
TEST_F(DownloadSlicesTest, ConnectionsTheServerRefusesAreTriedAgain) {
  testing_support::LogTail log;
  // Every answer waits a moment: the refusal is in place before the first
  // one tells the client to open more connections.
  server_.SetLink(1024 * kKiB, 3 * 1024 * kKiB, 300);
  const std::size_t mark = server_.Mark();
  std::thread refuser([&] {
    for (int i = 0; i < 1000 && server_.EventsWith(mark, " range=0-").empty(); ++i) ::Sleep(5);
    server_.RefuseNext(2);
  });
  net::ResumeState resume;
  const int result = Run(server_.HttpsUrl(L"/file/4000000"), resume);
  refuser.join();
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
  EXPECT_EQ(server_.EventsWith(mark, "https refused").size(), 2u);
  bool retried = false;
  for (const std::string& line : log.Lines()) retried = retried || line.find("broke off (curl_code=") != std::string::npos;
  EXPECT_TRUE(retried);
}

TEST_F(DownloadSlicesTest, AWholeBodyForAPartStartsOverOnOneConnection) {
  struct Case {
    const char* what;
    const char* fault;
  };
  const Case cases[] = {
      {"the first request: a server that ignores ranges", "whole 0\n"},
      {"a later slice", "part whole 2500000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::DeleteFileW(Target().c_str());
    server_.SetFault(c.fault);
    const std::size_t mark = server_.Mark();
    net::ResumeState resume;
    RecordingArrivals arrivals;
    ASSERT_EQ(Run(server_.HttpsUrl(L"/file/4000000"), resume, &arrivals), 1);

    EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
    const std::vector<TestServer::Body> bodies = Bodies(mark, "/file/4000000");
    const auto whole = std::find_if(bodies.begin(), bodies.end(), [](const TestServer::Body& b) { return b.status == 200; });
    ASSERT_NE(whole, bodies.end());
    EXPECT_EQ(whole->sent, kSize);
    // Nothing was asked for after the whole body.
    for (const TestServer::Body& body : bodies) EXPECT_LE(body.seq, whole->seq);
    EXPECT_TRUE(resume.held.empty());
    EXPECT_TRUE(arrivals.last().Holds(0, kSize));
  }
}

// The file is replaced on the server as one of its slices breaks off: the
// slice asked for again under If-Range is answered with the whole new file,
// which replaces every part of the old one.
TEST_F(DownloadSlicesTest, AFileThatChangesBetweenSlicesStartsOver) {
  ServeRandom(L"changing.zip", 1);
  const std::string replacement = ServeRandom(L"changing.zip.new", 2);
  server_.SetFault("part drop 1500000 " + std::string(LANQI_NET_DOCROOT) + "/changing.zip.new\n");
  const std::size_t mark = server_.Mark();
  net::ResumeState resume;
  RecordingArrivals arrivals;
  ASSERT_EQ(Run(server_.HttpsUrl(L"/changing.zip"), resume, &arrivals), 1);

  EXPECT_TRUE(ReadTarget() == replacement) << "not the new file";
  const std::vector<TestServer::Body> bodies = Bodies(mark, "/changing.zip");
  EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(),
                          [](const TestServer::Body& b) { return b.status == 200 && b.sent == kSize; }));
  EXPECT_GE(arrivals.startedOver(), 1);
  EXPECT_FALSE(resume.validator.empty());
}

TEST_F(DownloadSlicesTest, AContinuedFileAsksOnlyForItsHoles) {
  const std::wstring url = server_.HttpsUrl(L"/file/4000000");
  net::ResumeState resume = LeaveTwoParts(url);
  const std::size_t mark = server_.Mark();
  ASSERT_EQ(Run(url, resume), 1);

  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
  EXPECT_TRUE(resume.appended);
  // Each hole in parts with an end: nothing on disk is sent again.
  const std::vector<TestServer::Body> bodies =
      Bodies(mark, "/file/4000000", net::ByteRanges({{1000000, 2000000}, {3000000, kSize}}));
  EXPECT_EQ(Sent(bodies), 2000000u) << "only the holes";
  for (const TestServer::Body& body : bodies) {
    EXPECT_TRUE((body.first >= 1000000 && body.first + body.sent <= 2000000) || body.first >= 3000000)
        << body.first << "+" << body.sent;
  }
  EXPECT_TRUE(server_.EventsWith(mark, "range=1000000-").size() == 1u);
}

TEST_F(DownloadSlicesTest, ThePartTheUnpackingWaitsForIsAskedForFirst) {
  const std::size_t mark = server_.Mark();
  net::ResumeState resume;
  RecordingArrivals arrivals;
  arrivals.wanted = 3700000;
  ASSERT_EQ(Run(server_.HttpsUrl(L"/file/4000000"), resume, &arrivals), 1);

  const std::vector<std::string> parts = server_.EventsWith(mark, " range=");
  ASSERT_GE(parts.size(), 2u);
  EXPECT_NE(parts[0].find(" range=0-"), std::string::npos) << parts[0];
  EXPECT_NE(parts[1].find(" range=3700000-3999999"), std::string::npos) << parts[1];
}

// WinHTTP continues such a file from its first hole and cuts what lies past
// it, which it fetches again in the same answer.
TEST_F(DownloadSlicesTest, WinHttpContinuesAFileWithHolesFromTheFirstOne) {
  const std::wstring url = server_.HttpsUrl(L"/file/4000000");
  net::ResumeState resume = LeaveTwoParts(url);
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  ASSERT_EQ(WinHTTP_DowndLoadFile(code, message, url, Target(), &bWork, &progress, &resume), 1);

  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
  EXPECT_EQ(server_.EventsWith(mark, "winhttp GET /file/4000000 0 range=1000000-").size(), 1u);
  EXPECT_TRUE(resume.held.empty());
}

}  // namespace
}  // namespace net_test
