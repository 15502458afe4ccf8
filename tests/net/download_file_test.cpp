// The whole chain: which transports run, in which order, with which log lines,
// and how cancellation ends it.
#include <windows.h>
#include <winhttp.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

#include "net/curl_download.h"
#include "net/download_file.h"
#include "net/memory_sink.h"
#include "net/root_store.h"
#include "net/transfer_messages.h"
#include "tests/net/download_fixture.h"
#include "tests/support/log_tail.h"
#include "tests/support/under_wine.h"
#include "sys/shared_value.h"

namespace net_test {
namespace {

using testing_support::Gbk;
using testing_support::LogTail;
using testing::Contains;
using testing_support::TestServer;

class DownloadFileTest : public DownloadTest {
 protected:
  // Requests the server saw after mark from one client kind.
  std::size_t RequestsBy(std::size_t mark, const char* kind) const {
    return server_.EventsWith(mark, std::string(" ") + kind + " GET ").size();
  }
};

TEST_F(DownloadFileTest, CurlSuccessEndsTheChain) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::string code = "keep";
  std::wstring message = L"keep";
  int bWork = 1;
  float progress = 0;
  const std::wstring url = server_.HttpsUrl(L"/file/100000");
  ASSERT_EQ(DownloadFile(code, message, url, Target(), &bWork, &progress), 1);
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, 100000));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{Gbk(net::CurlSucceededText(url))});
  EXPECT_EQ(code, "keep");
  EXPECT_EQ(message, L"keep");
  EXPECT_EQ(RequestsBy(mark, "winhttp") + RequestsBy(mark, "moniker"), 0u);
  EXPECT_EQ(g_dwDownloadTotal, 100000u);
  EXPECT_EQ(listener_.Last(), 1.0f);
}

TEST_F(DownloadFileTest, NotFoundRunsAllThreeTransportsInOrder) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  const std::wstring url = server_.HttpsUrl(L"/status/404/10");
  const std::wstring path = Target();
  // No flag and no progress, as for update.cfg: nothing can cancel.
  ASSERT_EQ(DownloadFile(code, message, url, path, nullptr, nullptr), 0);

  EXPECT_EQ(code, "0");
  EXPECT_EQ(message, net::CurlFailedText(0, 404, 0, url));
  ExpectEveryTransportFailedLog(log.Lines(), message, url, path);

  const auto requests = server_.EventsWith(mark, " GET ");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].find(" curl GET /status/404/10 "), std::string::npos);
  EXPECT_NE(requests[1].find(" winhttp GET /status/404/10 "), std::string::npos);
  EXPECT_NE(requests[2].find(" moniker GET /status/404/10?skq="), std::string::npos);
}

// A transfer cut short (a reset, or a clean end before the declared length)
// fails its transport, and the next one starts the file over.
TEST_F(DownloadFileTest, NextTransportStartsOverAfterATransferCutShort) {
  struct Case {
    const wchar_t* path;
    const char* finisher;  // the transport that delivers the whole file
  };
  const Case cases[] = {
      {L"/drop-for/curl/300000/100000", "winhttp"},
      {L"/short-for/curl/300000/100000", "winhttp"},
      {L"/short-for/curl,winhttp/300000/100000", "moniker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    LogTail log;
    const std::size_t mark = server_.Mark();
    std::string code;
    std::wstring message;
    float progress = 0;
    const std::wstring url = server_.HttpsUrl(c.path);
    ASSERT_EQ(DownloadFile(code, message, url, Target(), nullptr, &progress), 1);
    EXPECT_EQ(code, "18");  // CURLE_PARTIAL_FILE
    EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, 300000)) << "the file was not started over";
    EXPECT_EQ(RequestsBy(mark, c.finisher), 1u);
    const bool winHttpCutShort = std::string(c.finisher) == "moniker";
    EXPECT_THAT(log.Lines(), Contains(Gbk(winHttpCutShort ? net::WinHttpFailedText(
                                                                 url, ERROR_WINHTTP_INVALID_SERVER_RESPONSE, 200, 1, 0)
                                                           : net::WinHttpSucceededText(url))));
  }
}

TEST_F(DownloadFileTest, RefusedConnectionFallsThroughToWinHttp) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  server_.RefuseNext(1);
  std::string code;
  std::wstring message;
  const std::wstring url = server_.HttpsUrl(L"/file/5000");
  ASSERT_EQ(DownloadFile(code, message, url, Target(), nullptr, nullptr), 1);
  EXPECT_NE(code, "0");
  EXPECT_EQ(server_.EventsWith(mark, "https refused").size(), 1u);
  EXPECT_THAT(log.Lines(), Contains(Gbk(net::WinHttpSucceededText(url))));
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, 5000));
}

TEST_F(DownloadFileTest, UntrustedCertificateIsRefusedByEveryTransport) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  const std::wstring url = server_.UntrustedUrl(L"/file/1000");
  ASSERT_EQ(DownloadFile(code, message, url, Target(), &bWork, &progress), 0);
  EXPECT_EQ(code, "60");  // CURLE_PEER_FAILED_VERIFICATION
  EXPECT_TRUE(ReadTarget().empty());
  EXPECT_EQ(progress, 0.0f);
  const auto messages = log.Lines();
  ASSERT_EQ(messages.size(), 8u);
  EXPECT_EQ(messages[5], Gbk(net::SwitchToMonikerText()));
  EXPECT_EQ(server_.EventsWith(mark, " GET ").size(), 0u) << "no request went over an untrusted connection";
  EXPECT_GE(server_.EventsWith(mark, "untrusted accept").size(), 3u) << "each transport tried";
}

// The run's one store of anchors (loaded by the preparation, given to each
// request) verifies as the store a request loads for itself: into memory and
// into a file, a trusted server answers, an untrusted one gets no request.
TEST_F(DownloadFileTest, TheRunsRootStoreVerifiesAsARequestsOwn) {
  net::RootStore roots;
  roots.Load();
  ASSERT_NE(roots.get(), nullptr);
  struct Case {
    const char* what;
    std::wstring url;
    int result;
    const char* code;
  };
  const Case cases[] = {
      {"trusted", server_.HttpsUrl(L"/file/1000"), 1, ""},
      {"untrusted", server_.UntrustedUrl(L"/file/1000"), 0, "60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t mark = server_.Mark();
    std::string code;
    std::wstring message;
    net::MemorySink sink(4096);
    EXPECT_EQ(DownloadToMemoryByCurl(code, message, c.url, nullptr, sink, {}, &roots), c.result);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(sink.Bytes() == TestServer::Pattern(0, 1000), c.result == 1);
    code.clear();
    ::DeleteFileW(Target().c_str());
    EXPECT_EQ(DownloadFileByCurl(code, message, c.url, Target(), nullptr, nullptr, {}, nullptr, net::SliceRules(), &roots),
              c.result);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(ReadTarget() == TestServer::Pattern(0, 1000), c.result == 1);
    EXPECT_EQ(server_.EventsWith(mark, " GET ").size(), c.result == 1 ? 2u : 0u);
  }
}

TEST_F(DownloadFileTest, FlagAlreadyZeroStopsCurlAtOnce) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  int bWork = 0;
  const std::wstring url = server_.HttpsUrl(L"/drip/4000000/2000/20");
  ASSERT_EQ(DownloadFile(code, message, url, Target(), &bWork, nullptr), 0);
  EXPECT_EQ(code, "42");  // CURLE_ABORTED_BY_CALLBACK
  EXPECT_EQ(log.Lines().back(), Gbk(net::CancelledText(url)));
  EXPECT_EQ(RequestsBy(mark, "winhttp") + RequestsBy(mark, "moniker"), 0u);
}

// Polls ready every 10 ms for at most timeoutMs; true once it holds.
template <typename Ready>
bool WaitUntil(DWORD timeoutMs, Ready ready) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!ready()) {
    if (::GetTickCount64() >= end) return false;
    ::Sleep(10);
  }
  return true;
}

// Cancellation in the middle of each transport: the server drips for about a
// minute; the flag goes to 0 once progress shows and the chain must end
// without the file and without asking the next transport.
struct CancelCase {
  Transport transport;
  const wchar_t* path;
  const char* laterKinds;  // kinds that must not be asked after the cancel
};

TEST_F(DownloadFileTest, CancelStopsEachTransportMidTransfer) {
  constexpr std::size_t kTotal = 4000000;
  // Bytes flow within a second or two; the drip itself lasts about 40 s.
  constexpr DWORD kProgressWaitMs = 20000;
  const CancelCase cases[] = {
      {Transport::kCurl, L"/drip/4000000/4000/40", "winhttp"},
      {Transport::kWinHttp, L"/only/winhttp,moniker/drip/4000000/4000/40", "moniker"},
      {Transport::kMoniker, L"/only/moniker/drip/4000000/4000/40", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TransportName(c.transport));
    LogTail log;
    const std::size_t mark = server_.Mark();
    testing_support::WinTempDir folder;
    const std::wstring path = folder.Child(L"target.bin");
    const std::wstring url = server_.HttpsUrl(c.path);
    std::string code;
    std::wstring message;
    int bWork = 1;
    float progress = 0;
    int result = -1;
    std::thread download([&] { result = DownloadFile(code, message, url, path, &bWork, &progress); });
    // Progress shows once bytes flow through the transport under test: curl
    // reports to the listener, the other two into the progress value. A
    // transport that never reports fails here; the flag still ends the run.
    const bool progressShown = WaitUntil(kProgressWaitMs, [&] {
      return c.transport == Transport::kCurl ? listener_.Last() != 0.0f : sys::LoadShared(progress) != 0.0f;
    });
    EXPECT_TRUE(progressShown) << "no progress within " << kProgressWaitMs << " ms";
    sys::StoreShared(bWork, 0);
    download.join();

    EXPECT_EQ(result, 0);
    std::string bytes;
    testing_support::ReadWholeFile(path, bytes);
    EXPECT_LT(bytes.size(), kTotal) << "the transfer ran to its end";
    if (c.laterKinds) {
      EXPECT_EQ(log.Lines().back(), Gbk(net::CancelledText(url)));
      EXPECT_EQ(RequestsBy(mark, c.laterKinds), 0u);
    } else {
      EXPECT_NE(log.Lines().back().find("HRESULT=0x80004004"), std::string::npos);  // E_ABORT
    }
    EXPECT_EQ(RequestsBy(mark, TransportName(c.transport)), 1u);
    if (c.transport == Transport::kCurl) {
      EXPECT_EQ(code, "42");
    }
    listener_.SetProgress(0);
  }
}

// A body that stalls after its first bytes: WinHTTP sits in a call that only
// its receive timeout would end. The stop closes the request under it, so
// the call ends as cancelled (12017), not timed out (12002), and the
// shutdown need not terminate the thread.
TEST_F(DownloadFileTest, StopReachesAWinHttpCallBlockedOnAStalledBody) {
  if (testing_support::RunningUnderWine()) {
    // Measured: Wine's blocked receive ends only at its timeout (10060).
    GTEST_SKIP() << "Wine does not end a blocked WinHTTP call when its handle is closed; this runs on Windows";
  }
  LogTail log;
  const std::size_t mark = server_.Mark();
  testing_support::WinTempDir folder;
  const std::wstring url = server_.HttpsUrl(L"/only/winhttp,moniker/drip/4000000/4000/60000");
  std::string code;
  std::wstring message;
  int bWork = 1;
  float progress = 0;
  int result = -1;
  std::thread download([&] { result = DownloadFile(code, message, url, folder.Child(L"t.bin"), &bWork, &progress); });
  EXPECT_TRUE(WaitUntil(20000, [&] { return sys::LoadShared(progress) != 0.0f; })) << "the first bytes never came";
  ::Sleep(300);  // into the wait for the next bytes
  sys::StoreShared(bWork, 0);
  download.join();

  EXPECT_EQ(result, 0);
  const std::vector<std::string> lines = log.Lines();
  const bool cancelled = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("getLastError()=12017") != std::string::npos;
  });
  EXPECT_TRUE(cancelled) << "the WinHTTP attempt was not ended by the stop: " << testing::PrintToString(lines);
  EXPECT_EQ(RequestsBy(mark, "moniker"), 0u);
}

}  // namespace
}  // namespace net_test
