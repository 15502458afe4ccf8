// A download that breaks off is continued by the next attempt: each transport
// that can ask for a part (libcurl, WinHTTP) continues what another left, a
// changed file starts over, and progress counts the whole file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "net/curl_download.h"
#include "net/download_file.h"
#include "net/resume_range.h"
#include "net/stall_watch.h"
#include "net/winhttp_download.h"
#include "tests/net/download_fixture.h"

namespace net_test {
namespace {

using testing_support::TestServer;

constexpr std::size_t kSize = 300000;
constexpr std::size_t kCut = 120000;

class DownloadResumeTest : public DownloadTest {
 protected:
  // The requests after mark that asked for a part after the start, as the
  // server logged them (libcurl asks for a fresh file as "bytes=0-").
  std::vector<std::string> RangeRequests(std::size_t mark) const {
    std::vector<std::string> parts = server_.EventsWith(mark, " range=");
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const std::string& line) { return line.find(" range=0-") != std::string::npos; }),
                parts.end());
    return parts;
  }
};

TEST_F(DownloadResumeTest, EachTransportContinuesWhatTheOtherLeft) {
  struct Case {
    const char* name;
    const wchar_t* path;  // cut short for the first transport
    Transport first;
    Transport second;
    const char* asker;    // the client kind that asks for the rest
  };
  const Case cases[] = {
      {"WinHTTP continues libcurl's bytes", L"/drop-for/curl/300000/120000", Transport::kCurl, Transport::kWinHttp,
       "winhttp"},
      {"libcurl continues WinHTTP's bytes", L"/drop-for/winhttp/300000/120000", Transport::kWinHttp, Transport::kCurl,
       "curl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring url = server_.HttpsUrl(c.path);
    net::ResumeState resume;
    resume.BindTo(url, Target());
    std::string code;
    std::wstring message;
    int bWork = 1;
    float progress = 0;
    const std::size_t mark = server_.Mark();
    const auto run = [&](Transport transport) {
      return transport == Transport::kCurl
                 ? DownloadFileByCurl(code, message, url, Target(), &bWork, &resume)
                 : WinHTTP_DowndLoadFile(code, message, url, Target(), &bWork, &progress, &resume);
    };
    ASSERT_EQ(run(c.first), 0);
    const std::string partial = ReadTarget();
    ASSERT_GT(partial.size(), 0u);
    ASSERT_LT(partial.size(), kSize);
    EXPECT_EQ(resume.total, kSize);
    EXPECT_FALSE(resume.validator.empty());

    listener_.SetProgress(0);
    ASSERT_EQ(run(c.second), 1);
    EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "content differs";
    EXPECT_TRUE(resume.appended);
    const std::vector<std::string> ranges = RangeRequests(mark);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_NE(ranges[0].find(std::string(" ") + c.asker + " GET "), std::string::npos) << ranges[0];
    EXPECT_NE(ranges[0].find("range=" + std::to_string(partial.size()) + "-"), std::string::npos) << ranges[0];
    // Progress and the total are those of the whole file.
    EXPECT_EQ(g_dwDownloadTotal, kSize);
    if (c.second == Transport::kWinHttp) EXPECT_EQ(progress, 1.0f);
    if (c.second == Transport::kCurl) EXPECT_EQ(listener_.Last(), 1.0f);
  }
}

TEST_F(DownloadResumeTest, AFileThatChangedStartsOver) {
  for (const Transport transport : {Transport::kCurl, Transport::kWinHttp}) {
    SCOPED_TRACE(TransportName(transport));
    const std::wstring url = server_.HttpsUrl(L"/file/300000");
    // What an earlier answer said, for other bytes than the server's now.
    WriteTarget(std::string(kCut, 'x'));
    net::ResumeState resume = KnownResume(url, Target(), "\"another-file\"", kSize);
    std::string code;
    std::wstring message;
    int bWork = 1;
    float progress = 0;
    const std::size_t mark = server_.Mark();
    const int result = transport == Transport::kCurl
                           ? DownloadFileByCurl(code, message, url, Target(), &bWork, &resume)
                           : WinHTTP_DowndLoadFile(code, message, url, Target(), &bWork, &progress, &resume);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(RangeRequests(mark).size(), 1u) << "the part was asked for";
    EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize)) << "the whole new file, from its start";
    EXPECT_FALSE(resume.appended);
    EXPECT_EQ(resume.validator, "\"pattern-300000\"");
  }
}

TEST_F(DownloadResumeTest, ThePersonsRetryContinuesAcrossCalls) {
  // libcurl and WinHTTP break off; the moniker, which cannot ask for a part,
  // writes a whole new file, of which nothing is kept to continue.
  net::ResumeState resume;
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  ASSERT_EQ(DownloadFile(code, message, server_.HttpsUrl(L"/drop-for/curl,winhttp/300000/120000"), Target(), &bWork,
                         &progress, &resume),
            1);
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize));
  EXPECT_TRUE(resume.validator.empty());

  // A retry of what libcurl and WinHTTP left in an earlier call.
  const std::wstring url = server_.HttpsUrl(L"/drop-for/winhttp,moniker/300000/120000");
  WriteTarget(TestServer::Pattern(0, kCut));
  resume = KnownResume(url, Target(), "\"pattern-300000\"", kSize);
  const std::size_t mark = server_.Mark();
  ASSERT_EQ(DownloadFile(code, message, url, Target(), &bWork, &progress, &resume), 1);
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, kSize));
  EXPECT_TRUE(resume.appended);
  const std::vector<std::string> ranges = RangeRequests(mark);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_NE(ranges[0].find(" curl GET "), std::string::npos) << ranges[0];
}

TEST_F(DownloadResumeTest, AMonikerDownloadThatHearsNothingEnds) {
  // Wine's moniker waits on after the reset without a word to its callback:
  // the watchdog aborts it once nothing has arrived for the stall limit.
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(RunTransport(Transport::kMoniker, code, message, server_.HttpsUrl(L"/drop/300000/120000"), Target(),
                         &bWork, &progress),
            0);
  EXPECT_LT(::GetTickCount() - start, (net::kStallSeconds + 15) * 1000);
}

}  // namespace
}  // namespace net_test
