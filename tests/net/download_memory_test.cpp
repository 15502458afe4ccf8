// Downloads held in memory (update.cfg): each transport into a sink with a
// ceiling, and the chain with DownloadFile's log lines and codes, leaving no
// file anywhere.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/curl_download.h"
#include "net/download_file.h"
#include "net/memory_sink.h"
#include "net/transfer_messages.h"
#include "net/stall_watch.h"
#include "net/winhttp_download.h"
#include "tests/net/download_fixture.h"
#include "tests/support/log_tail.h"

namespace net_test {
namespace {

using testing::Contains;
using testing_support::Gbk;
using testing_support::LogTail;
using testing_support::TestServer;

// The tables below probe both sides of this ceiling: a body of 100000 bytes fits, one of 100001
// does not. It also leaves room for the 30000 byte bodies of the chain test.
constexpr std::size_t kLimit = 100000;

// Hands the sink and the limits to the one transport under test and returns that transport's own
// result. The message text is dropped here, so a test that checks it has to call the chain
// instead.
int RunIntoMemory(Transport transport, std::string& code, const std::wstring& url, net::MemorySink& sink,
                  const net::TransferLimits& limits = {}) {
  std::wstring message;
  switch (transport) {
    case Transport::kCurl:
      return DownloadToMemoryByCurl(code, message, url, nullptr, sink, limits);
    case Transport::kWinHttp:
      return WinHttpDownloadToMemory(code, message, url, L"log name", nullptr, sink, limits);
    case Transport::kMoniker:
      // The moniker is given neither code nor message, so code keeps what the caller put in.
      return DownloadToMemoryByMoniker(url, nullptr, sink, limits);
  }
  // Equals neither 0 nor 1, so a transport without a case above fails the comparison in every
  // test.
  return -1;
}

class MemoryDownloadTest : public DownloadTest {};

TEST_F(MemoryDownloadTest, EachTransportIntoMemory) {
  struct Case {
    const wchar_t* path;
    int result;
    std::size_t size;     // the whole body on success
    const char* curlCode;  // null: not checked
  };
  // "keep" is what code holds before the call, so the success rows check that libcurl's route
  // leaves it alone. A refused HTTP status gives "0" because the transfer itself went through,
  // while the redirect to plain http gives "1", libcurl's unsupported protocol.
  const Case cases[] = {
      {L"/file/5000", 1, 5000, "keep"},
      {L"/chunked/5000", 1, 5000, "keep"},
      {L"/gzip/5000", 1, 5000, "keep"},
      {L"/redirect/2/file/5000", 1, 5000, "keep"},
      {L"/file/100000", 1, 100000, "keep"},  // exactly the ceiling
      {L"/file/100001", 0, 0, "23"},         // one byte more: CURLE_WRITE_ERROR
      {L"/chunked/300000", 0, 0, "23"},
      {L"/status/404/10", 0, 0, "0"},
      {L"/page/404", 0, 0, "0"},
      {L"/status/302/10", 0, 0, "0"},  // a redirect to nowhere
      {L"/to/http/file/5000", 0, 0, "1"},
  };
  for (const Transport transport : {Transport::kCurl, Transport::kWinHttp, Transport::kMoniker}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(TransportName(transport)) + " " + testing::PrintToString(std::wstring(c.path)));
      // A new sink for each case, since bytes left from an earlier one would count as content of
      // the next.
      net::MemorySink sink(kLimit);
      std::string code = "keep";
      EXPECT_EQ(RunIntoMemory(transport, code, server_.HttpsUrl(c.path), sink), c.result);
      if (c.result == 1) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not up to 100000
        // bytes of body.
        EXPECT_TRUE(sink.Bytes() == TestServer::Pattern(0, c.size)) << sink.Bytes().size() << " bytes";
      }
      if (transport == Transport::kCurl && c.curlCode) {
        EXPECT_EQ(code, c.curlCode);
      }
    }
  }
}

// The report's download size (9210) is the last download's, update.cfg's
// when no package followed: libcurl's progress stores it here too.
TEST_F(MemoryDownloadTest, CurlStoresTheDownloadsTotal) {
  g_dwDownloadTotal = 0;
  net::MemorySink sink(kLimit);
  std::string code;
  ASSERT_EQ(RunIntoMemory(Transport::kCurl, code, server_.HttpsUrl(L"/file/5000"), sink), 1);
  EXPECT_EQ(g_dwDownloadTotal, 5000u);
  EXPECT_EQ(listener_.Last(), 1.0f);
}

TEST_F(MemoryDownloadTest, ChainLogsAsDownloadFileAndWritesNoFile) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  // Serves only as the name in the log lines; the checks at the end show that neither it nor its
  // folder was made.
  const std::wstring logName = Target();
  const std::wstring url = server_.HttpsUrl(L"/status/404/10");
  std::string code;
  std::wstring message;
  std::string bytes = "keep";
  ASSERT_EQ(DownloadToMemory(code, message, url, logName, nullptr, kLimit, bytes), 0);

  EXPECT_EQ(code, "0");
  // Code and message stay those of libcurl, the first to fail, although two more transports failed
  // after it. The third argument is 0 because no bWork pointer was passed.
  EXPECT_EQ(message, net::CurlFailedText(0, 404, 0, url));
  EXPECT_EQ(bytes, "keep");
  ExpectEveryTransportFailedLog(log.Lines(), message, url, logName);
  const auto requests = server_.EventsWith(mark, " GET ");
  // Has to be an ASSERT, as the next line reads the third element. The order of the requests is
  // the order of the chain, with the moniker last.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[2].find(" moniker GET /status/404/10?skq="), std::string::npos);
  EXPECT_FALSE(TargetExists());
  EXPECT_FALSE(testing_support::PathExists(temp_.Child(L"sub")));
}

// Each transport that takes over starts from nothing: what a failed one got
// is not kept.
TEST_F(MemoryDownloadTest, ChainStartsOverAndEndsWithTheWholeBody) {
  struct Case {
    const wchar_t* path;
    const char* finisher;
  };
  const Case cases[] = {
      {L"/file/5000", "curl"},
      {L"/short-for/curl/30000/10000", "winhttp"},
      {L"/short-for/curl,winhttp/30000/10000", "moniker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    LogTail log;
    const std::size_t mark = server_.Mark();
    const std::wstring url = server_.HttpsUrl(c.path);
    std::string code;
    std::wstring message;
    std::string bytes;
    ASSERT_EQ(DownloadToMemory(code, message, url, Target(), nullptr, kLimit, bytes), 1);
    // Were the 10000 bytes of a failed libcurl attempt kept, WinHTTP's 30000 would make 40000.
    // That is still under kLimit, so only the comparison with the pattern would show it.
    const std::size_t size = std::string(c.finisher) == "curl" ? 5000 : 30000;
    EXPECT_TRUE(bytes == TestServer::Pattern(0, size)) << bytes.size() << " bytes";
    EXPECT_EQ(server_.EventsWith(mark, std::string(" ") + c.finisher + " GET ").size(), 1u);
    if (std::string(c.finisher) == "curl") {
      EXPECT_EQ(log.Lines(), std::vector<std::string>{Gbk(net::CurlSucceededText(url))});
    }
    // Contains, not equality: the log may also hold lines from the libcurl attempt that failed
    // first.
    if (std::string(c.finisher) == "winhttp") {
      EXPECT_THAT(log.Lines(), Contains(Gbk(net::WinHttpSucceededText(url))));
    }
    EXPECT_FALSE(TargetExists());
  }
}

// The moniker's stream waits for its data as the file route does: a stall,
// and a drip below the rate floor (here a short one), end the attempt.
TEST_F(MemoryDownloadTest, TheMonikersStreamEndsAStallAndADrip) {
  struct Case {
    const char* what;
    const wchar_t* path;
    net::RateFloor floor;
    const wchar_t* logged;  // how the log line starts
  };
  // The drip sends 200 bytes every 500 ms, about 400 bytes/s: too frequent for the stall limit,
  // but below the floor of 1024. The stall row keeps the default floor.
  const Case cases[] = {
      {"a stall", L"/stall/100000/5000", net::RateFloor(),
       L"[DownloadToMemoryByMoniker] nothing arrived for 30 s, the attempt ends: "},
      {"a drip", L"/drip/400000/200/500", net::RateFloor{2000, 2000, 1024},
       L"[DownloadToMemoryByMoniker] less than 1024 bytes/s over 2 s, the attempt ends: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogTail log;
    net::TransferLimits limits;
    limits.floor = c.floor;
    net::MemorySink sink(kLimit);
    std::string code;
    // The tick count is unsigned, so the difference below stays right even if the counter wraps
    // during the wait.
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(RunIntoMemory(Transport::kMoniker, code, server_.HttpsUrl(c.path), sink, limits), 0);
    // The upper bound only catches a hang.
    EXPECT_LT(::GetTickCount() - start, (net::kStallSeconds + 15) * 1000);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    // rfind from position 0 matches only at the start, so the text after the colon is left open.
    // The reason for the end must be the first line logged.
    EXPECT_EQ(lines.front().rfind(Gbk(c.logged), 0), 0u) << lines.front();
  }
}

}  // namespace
}  // namespace net_test
