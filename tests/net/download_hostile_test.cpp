// What a server with a valid certificate still cannot do to a download, on
// each transport: put an error page or a redirect's answer where the file
// goes, destroy the bytes an earlier attempt left, send more than it
// announced or than the caller allows, or hold the attempt with a drip.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "net/curl_download.h"
#include "net/download_file.h"
#include "net/resume_range.h"
#include "net/transfer_limits.h"
#include "net/transfer_messages.h"
#include "net/winhttp_download.h"
#include "tests/net/download_fixture.h"
#include "tests/support/log_tail.h"

namespace net_test {
namespace {

using testing_support::Gbk;
using testing_support::LogTail;
using testing_support::TestServer;

constexpr Transport kEveryTransport[] = {Transport::kCurl, Transport::kWinHttp, Transport::kMoniker};
constexpr std::size_t kSize = 300000;
constexpr std::size_t kCut = 120000;

// The function name each transport logs under.
const wchar_t* LoggedName(Transport transport) {
  switch (transport) {
    case Transport::kCurl:
      return L"DownloadFileByCurl";
    case Transport::kWinHttp:
      return L"WinHTTP_DowndLoadFile";
    case Transport::kMoniker:
      return L"DownloadFileByMoniker";
  }
  return L"?";
}

bool AnyLineStartsWith(const std::vector<std::string>& lines, const std::wstring& start) {
  const std::string narrow = Gbk(start);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(narrow, 0) == 0; });
}

class HostileServerTest : public DownloadTest {
 protected:
  // What is at the target, and that nothing else was left beside it.
  std::string TargetAfterwards() const {
    EXPECT_FALSE(testing_support::PathExists(Target() + L".incoming")) << "the moniker's own file stayed";
    return ReadTarget();
  }
};

// An error page, or a final redirect that is not followed, is no file: a
// missing target stays missing, and the bytes an earlier attempt left stay
// as they were, for the next attempt to continue.
TEST_F(HostileServerTest, NoAnswerButASuccessfulOneReachesTheTarget) {
  struct Case {
    const char* what;
    const wchar_t* path;
  };
  const Case cases[] = {
      {"a 404 page", L"/page/404"},
      {"a 500 with a body", L"/status/500/10"},
      {"a redirect to nowhere", L"/status/302/10"},
  };
  for (const Transport transport : kEveryTransport) {
    for (const Case& c : cases) {
      for (const bool earlierBytes : {false, true}) {
        SCOPED_TRACE(std::string(TransportName(transport)) + ", " + c.what +
                     (earlierBytes ? ", earlier bytes" : ", no file"));
        ::DeleteFileW(Target().c_str());
        if (earlierBytes) WriteTarget(TestServer::Pattern(0, kCut));
        std::string code;
        std::wstring message;
        int bWork = 1;
        float progress = 0;
        EXPECT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(c.path), Target(), &bWork, &progress), 0);
        if (earlierBytes) {
          EXPECT_TRUE(TargetAfterwards() == TestServer::Pattern(0, kCut)) << "the earlier bytes changed";
        } else {
          TargetAfterwards();
          EXPECT_FALSE(TargetExists());
        }
      }
    }
  }
}

// The whole chain, each transport refused: the earlier bytes and what
// continues them are there for the person's retry.
TEST_F(HostileServerTest, AChainOfErrorPagesKeepsWhatTheRetryContinues) {
  const std::wstring url = server_.HttpsUrl(L"/page/404");
  WriteTarget(TestServer::Pattern(0, kCut));
  net::ResumeState resume = KnownResume(url, Target(), "\"pattern-300000\"", kSize);
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  ASSERT_EQ(DownloadFile(code, message, url, Target(), &bWork, &progress, &resume), 0);
  EXPECT_TRUE(TargetAfterwards() == TestServer::Pattern(0, kCut));
  EXPECT_EQ(resume.validator, "\"pattern-300000\"");
  EXPECT_EQ(resume.total, kSize);
}

// Content-Length frames a whole body: whatever comes after it is not read.
// A part is bounded by its Content-Range: more ends the attempt, whatever
// its Content-Length says.
TEST_F(HostileServerTest, ABodyNeverPassesWhatItsAnswerAnnounced) {
  const std::wstring url = server_.HttpsUrl(L"/long/300000/50000");
  for (const Transport transport : kEveryTransport) {
    SCOPED_TRACE(std::string(TransportName(transport)) + ", a whole body");
    ::DeleteFileW(Target().c_str());
    std::string code;
    std::wstring message;
    float progress = 0;
    RunTransport(transport, code, message, url, Target(), nullptr, &progress);
    const std::string bytes = TargetAfterwards();
    EXPECT_LE(bytes.size(), kSize);
    EXPECT_TRUE(bytes == TestServer::Pattern(0, bytes.size())) << "content differs";
  }
  for (const Transport transport : {Transport::kCurl, Transport::kWinHttp}) {
    SCOPED_TRACE(std::string(TransportName(transport)) + ", a part");
    WriteTarget(TestServer::Pattern(0, kCut));
    net::ResumeState resume = KnownResume(url, Target(), "\"pattern-300000\"", kSize);
    LogTail log;
    const std::size_t mark = server_.Mark();
    std::string code;
    std::wstring message;
    float progress = 0;
    const int result = transport == Transport::kCurl
                           ? DownloadFileByCurl(code, message, url, Target(), nullptr, &resume)
                           : WinHTTP_DowndLoadFile(code, message, url, Target(), nullptr, &progress, &resume);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(server_.EventsWith(mark, " range=120000-").size(), 1u) << "the part was asked for";
    const std::string bytes = ReadTarget();
    EXPECT_LE(bytes.size(), kSize);
    EXPECT_TRUE(bytes == TestServer::Pattern(0, bytes.size())) << "content differs";
    EXPECT_TRUE(AnyLineStartsWith(log.Lines(), L"[" + std::wstring(LoggedName(transport)) +
                                                    L"] the body is longer than the server announced"));
  }
}

// The caller's limit on the whole file: an announced body past it is refused
// before the target is touched; one that only shows as it comes (chunked)
// ends as it passes.
TEST_F(HostileServerTest, TheCallersLimitEndsTheAttempt) {
  net::TransferLimits limits;
  limits.maxBytes = 50000;
  struct Case {
    const wchar_t* path;
    int result;
  };
  const Case cases[] = {
      {L"/file/50000", 1},
      {L"/file/100000", 0},
      {L"/chunked/100000", 0},
  };
  for (const Transport transport : kEveryTransport) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(TransportName(transport)) + " " + testing::PrintToString(std::wstring(c.path)));
      ::DeleteFileW(Target().c_str());
      LogTail log;
      std::string code;
      std::wstring message;
      // No progress value: WinHTTP takes a body without a length then.
      EXPECT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(c.path), Target(), nullptr, nullptr, limits),
                c.result);
      const std::string bytes = TargetAfterwards();
      EXPECT_LE(bytes.size(), limits.maxBytes);
      if (c.result == 1) {
        EXPECT_TRUE(bytes == TestServer::Pattern(0, 50000));
        continue;
      }
      EXPECT_TRUE(AnyLineStartsWith(log.Lines(), L"[" + std::wstring(LoggedName(transport)) +
                                                      L"] the file would pass 50000 bytes, the attempt ends: "));
      const bool announced = std::wstring(c.path).rfind(L"/file/", 0) == 0;
      if (announced || transport == Transport::kMoniker) {
        EXPECT_FALSE(TargetExists());
      }
    }
  }
}

// A server that sends a few bytes now and then keeps every timeout alive;
// the rate floor ends it (here a short one, so that the test is quick),
// while a transfer that is slow but above it goes through.
TEST_F(HostileServerTest, ADripEndsAtTheRateFloor) {
  net::TransferLimits drip;
  drip.floor = net::RateFloor{2000, 2000, 1024};
  net::TransferLimits slow;
  slow.floor = net::RateFloor{1000, 1000, 1024};
  // 400 bytes/s for 1000 s; the upper bound only catches a hang.
  constexpr DWORD kHangMs = 25000;
  for (const Transport transport : kEveryTransport) {
    SCOPED_TRACE(TransportName(transport));
    ::DeleteFileW(Target().c_str());
    LogTail log;
    std::string code;
    std::wstring message;
    int bWork = 1;
    float progress = 0;
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(L"/drip/400000/200/500"), Target(), &bWork,
                           &progress, drip),
              0);
    EXPECT_LT(::GetTickCount() - start, kHangMs);
    EXPECT_TRUE(AnyLineStartsWith(log.Lines(), L"[" + std::wstring(LoggedName(transport)) +
                                                    L"] less than 1024 bytes/s over 2 s, the attempt ends: "));
    if (transport == Transport::kCurl) {
      EXPECT_EQ(code, "28");  // as libcurl's own low-speed limit ends a transfer
    }

    // About 6000 bytes/s for two seconds.
    EXPECT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(L"/drip/12000/1500/250"), Target(), &bWork,
                           &progress, slow),
              1);
    EXPECT_TRUE(TargetAfterwards() == TestServer::Pattern(0, 12000));
  }
}

}  // namespace
}  // namespace net_test
