// Each transport on its own against the test servers: what it returns, what
// it leaves on disk and what it tells the caller.
#include <windows.h>
#include <wininet.h>

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/curl_download.h"
#include "net/curl_handle.h"
#include "net/download_file.h"
#include "net/transfer_messages.h"
#include "net/winhttp_download.h"
#include "sys/user_dirs.h"
#include "tests/net/download_fixture.h"
#include "tests/support/log_tail.h"

namespace net_test {
namespace {

using testing::Contains;
using testing_support::Gbk;
using testing_support::LogTail;
using testing_support::TestServer;

enum class Server { kHttp, kHttps, kUntrusted };
enum class Left {
  kComplete,  // the whole body of `size` pattern bytes
  kPartial,   // some bytes, fewer than `size`
  kEmpty,     // an empty file
  kNothing,   // no file at all
};

struct TransportCase {
  const char* name;
  Transport transport;
  Server server;
  const wchar_t* path;
  bool withProgress;
  int result;
  Left left;
  std::size_t size;
  const char* code;  // expected code text; null: not checked
};

constexpr Transport kCurl = Transport::kCurl;
constexpr Transport kWinHttp = Transport::kWinHttp;
constexpr Transport kMoniker = Transport::kMoniker;
constexpr Server kHttp = Server::kHttp;
constexpr Server kHttps = Server::kHttps;
constexpr Server kUntrusted = Server::kUntrusted;

const TransportCase kCases[] = {
    {"curl 200 with length", kCurl, kHttps, L"/file/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"curl chunked", kCurl, kHttps, L"/chunked/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"curl empty body", kCurl, kHttps, L"/file/0", true, 1, Left::kEmpty, 0, "keep"},
    {"curl 404", kCurl, kHttps, L"/status/404/10", true, 0, Left::kNothing, 0, "0"},
    {"curl 500", kCurl, kHttps, L"/status/500/10", true, 0, Left::kNothing, 0, "0"},
    {"curl 5 redirects", kCurl, kHttps, L"/redirect/5/file/1000", true, 1, Left::kComplete, 1000, "keep"},
    {"curl 6th redirect refused", kCurl, kHttps, L"/redirect/6/file/1000", true, 0, Left::kNothing, 0, "47"},
    {"curl gzip decoded", kCurl, kHttps, L"/gzip/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"curl dropped mid-body", kCurl, kHttps, L"/drop/100000/5000", true, 0, Left::kPartial, 100000, "18"},
    {"curl closed before the declared length", kCurl, kHttps, L"/short/100000/5000", true, 0, Left::kPartial, 100000,
     "18"},
    // libcurl speaks https only, redirects included.
    {"curl plain http refused", kCurl, kHttp, L"/file/1000", true, 0, Left::kNothing, 0, "1"},
    {"curl untrusted certificate", kCurl, kUntrusted, L"/file/1000", true, 0, Left::kNothing, 0, "60"},

    {"winhttp 200 with length", kWinHttp, kHttp, L"/file/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"winhttp https", kWinHttp, kHttps, L"/file/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"winhttp chunked with progress", kWinHttp, kHttp, L"/chunked/100000", true, 0, Left::kNothing, 0, nullptr},
    {"winhttp chunked without progress", kWinHttp, kHttp, L"/chunked/100000", false, 1, Left::kComplete, 100000,
     "keep"},
    {"winhttp empty body", kWinHttp, kHttp, L"/file/0", true, 0, Left::kEmpty, 0, nullptr},
    {"winhttp 404", kWinHttp, kHttp, L"/status/404/10", true, 0, Left::kNothing, 0, "404"},
    {"winhttp 6 redirects", kWinHttp, kHttp, L"/redirect/6/file/1000", true, 1, Left::kComplete, 1000, "keep"},
    {"winhttp dropped mid-body", kWinHttp, kHttp, L"/drop/100000/5000", true, 0, Left::kPartial, 100000, nullptr},
    // A clean end of the connection before the declared length is no download.
    {"winhttp closed before the declared length", kWinHttp, kHttp, L"/short/100000/5000", true, 0, Left::kPartial,
     100000, "12152"},  // ERROR_WINHTTP_INVALID_SERVER_RESPONSE
    {"winhttp closed early, no progress asked", kWinHttp, kHttp, L"/short/100000/5000", false, 0, Left::kPartial,
     100000, "12152"},
    {"winhttp untrusted certificate", kWinHttp, kUntrusted, L"/file/1000", true, 0, Left::kNothing, 0, nullptr},

    {"moniker 200 with length", kMoniker, kHttp, L"/file/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"moniker https", kMoniker, kHttps, L"/file/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"moniker chunked", kMoniker, kHttp, L"/chunked/100000", true, 1, Left::kComplete, 100000, "keep"},
    {"moniker 404", kMoniker, kHttp, L"/status/404/10", true, 0, Left::kNothing, 0, "keep"},
    {"moniker untrusted certificate", kMoniker, kUntrusted, L"/file/1000", true, 0, Left::kNothing, 0, "keep"},
};

std::wstring UrlOf(const TestServer& server, Server which, const wchar_t* path) {
  switch (which) {
    case Server::kHttp:
      return server.HttpUrl(path);
    case Server::kHttps:
      return server.HttpsUrl(path);
    case Server::kUntrusted:
      return server.UntrustedUrl(path);
  }
  return std::wstring();
}

class TransportTest : public DownloadTest {};

TEST_F(TransportTest, ScenarioTable) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing_support::WinTempDir folder;
    const std::wstring path = folder.Child(L"a\\b\\target.bin");
    std::string code = "keep";
    std::wstring message = L"keep";
    float progress = 0;
    int bWork = 1;
    const std::wstring url = UrlOf(server_, c.server, c.path);

    EXPECT_EQ(RunTransport(c.transport, code, message, url, path, &bWork, c.withProgress ? &progress : nullptr),
              c.result);

    std::string bytes;
    const bool exists = testing_support::ReadWholeFile(path, bytes);
    switch (c.left) {
      case Left::kComplete:
        EXPECT_TRUE(exists);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_TRUE(bytes == TestServer::Pattern(0, c.size)) << "content differs";
        break;
      case Left::kPartial:
        EXPECT_TRUE(exists);
        EXPECT_GT(bytes.size(), 0u);
        EXPECT_LT(bytes.size(), c.size);
        EXPECT_TRUE(bytes == TestServer::Pattern(0, bytes.size())) << "content differs";
        break;
      case Left::kEmpty:
        EXPECT_TRUE(exists);
        EXPECT_EQ(bytes.size(), 0u);
        break;
      case Left::kNothing:
        EXPECT_FALSE(exists);
        break;
    }
    if (c.code) {
      EXPECT_EQ(code, c.code);
    }
    if (c.result == 1) {
      EXPECT_EQ(message, L"keep");  // out texts are written only on failure
    }
    // WinHTTP and the moniker report into the progress value, and only when
    // the length is declared.
    const bool declared = std::wstring(c.path).rfind(L"/chunked/", 0) != 0;
    if (c.result == 1 && c.transport != kCurl && c.withProgress) {
      EXPECT_EQ(progress, declared && c.size > 0 ? 1.0f : 0.0f);
    }
  }
}

// A transfer that starts over TLS never goes on in the clear: a redirect
// from https to http fails the download on every transport, while one that
// stays on https is followed. libcurl and WinHTTP refuse before a request goes
// out in the clear; the moniker follows on its own and the bind is aborted.
TEST_F(TransportTest, RedirectsAreFollowedOnlyWhileTheyStayOnHttps) {
  struct Case {
    const wchar_t* path;
    int result;
  };
  const Case cases[] = {
      {L"/to/http/file/1000", 0},
      {L"/to/https/file/1000", 1},
      {L"/redirect/2/to/http/file/1000", 0},
  };
  for (const Transport transport : {kCurl, kWinHttp, kMoniker}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(TransportName(transport)) + " " + testing::PrintToString(std::wstring(c.path)));
      const std::size_t mark = server_.Mark();
      testing_support::WinTempDir folder;
      const std::wstring path = folder.Child(L"target.bin");
      std::string code;
      std::wstring message;
      int bWork = 1;
      float progress = 0;
      const int expected = c.result;
      EXPECT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(c.path), path, &bWork, &progress), expected);
      std::string bytes;
      const bool whole = testing_support::ReadWholeFile(path, bytes) && bytes == TestServer::Pattern(0, 1000);
      EXPECT_EQ(whole, expected == 1);
      const std::string kind = TransportName(transport);
      if (transport != kMoniker) {
        EXPECT_EQ(server_.EventsWith(mark, "https " + kind + " GET /file/1000 ").size(), c.result == 1 ? 1u : 0u);
        EXPECT_TRUE(server_.EventsWith(mark, "http " + kind + " GET ").empty()) << "a request went out in the clear";
      }
    }
  }
}

TEST_F(TransportTest, CurlReportsProgressOnlyWithAKnownTotal) {
  std::string code;
  std::wstring message;
  ASSERT_EQ(DownloadFileByCurl(code, message, server_.HttpsUrl(L"/file/300000"), Target(), nullptr), 1);
  const std::vector<float> withLength = listener_.Values();
  ASSERT_FALSE(withLength.empty());
  for (const float f : withLength) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(withLength.back(), 1.0f);
  EXPECT_EQ(g_dwDownloadTotal, 300000u);

  const std::size_t before = listener_.Values().size();
  ASSERT_EQ(DownloadFileByCurl(code, message, server_.HttpsUrl(L"/chunked/300000"), Target(), nullptr), 1);
  EXPECT_EQ(listener_.Values().size(), before) << "no fraction without a total";
  EXPECT_EQ(g_dwDownloadTotal, 0u);
}

TEST_F(TransportTest, CurlFailureTextsAndLogLine) {
  LogTail log;
  std::string code;
  std::wstring message;
  const std::wstring url = server_.HttpsUrl(L"/status/404/10");
  int bWork = 1;
  ASSERT_EQ(DownloadFileByCurl(code, message, url, Target(), &bWork), 0);
  EXPECT_EQ(code, "0");
  EXPECT_EQ(message, L"文件下载失败[curl_code=0, http_code_=404, bWork=1],\r\n url: " + url + L" ");
  EXPECT_THAT(log.Lines(), Contains(Gbk(message)));
}

// The transfer works but the bytes cannot be stored (a full disk: Wine's Z:
// drive shows the host's /dev/full). Whether the write fails during the
// transfer or only when the last buffered bytes are flushed, the code text is
// libcurl's write error, never the "0" that an HTTP refusal gives.
TEST_F(TransportTest, CurlReportsAFullDiskAsAWriteError) {
  const std::wstring fullDisk = L"Z:\\dev\\full";
  {
    net::UniqueStdioFile probe(_wfopen(fullDisk.c_str(), L"wb"));
    ASSERT_TRUE(probe) << "errno " << errno;
  }
  struct Case {
    const char* name;
    const wchar_t* path;
    long httpStatus;  // what the message shows
  };
  const Case cases[] = {
      {"fits the file buffer: fails at the flush", L"/file/1000", 206},
      {"larger than the file buffer: fails while receiving", L"/file/3000000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string code;
    std::wstring message;
    const std::wstring url = server_.HttpsUrl(c.path);
    EXPECT_EQ(DownloadFileByCurl(code, message, url, fullDisk, nullptr), 0);
    EXPECT_EQ(code, "23");  // CURLE_WRITE_ERROR
    EXPECT_EQ(message, net::CurlFailedText(23, c.httpStatus, 0, url));
  }
}

TEST_F(TransportTest, CurlFailsWhenTheFileCannotBeOpened) {
  // The target is an existing folder: nothing can open it as a file.
  ASSERT_TRUE(EnsureParentDirectory(Target() + L"\\x"));
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  EXPECT_EQ(DownloadFileByCurl(code, message, server_.HttpsUrl(L"/file/10"), Target(), nullptr), 0);
  EXPECT_EQ(code, "93");
  EXPECT_TRUE(server_.EventsWith(mark, "GET").empty()) << "nothing is asked for without a file";
}

TEST_F(TransportTest, GzipIsAskedForAndDecodedByCurl) {
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  ASSERT_EQ(DownloadFileByCurl(code, message, server_.HttpsUrl(L"/gzip/200000"), Target(), nullptr), 1);
  EXPECT_EQ(server_.EventsWith(mark, "curl GET /gzip/200000 0 gzip").size(), 1u);
  EXPECT_TRUE(ReadTarget() == TestServer::Pattern(0, 200000));
}

TEST_F(TransportTest, WinHttpStoresTheDeclaredTotalAndSendsNoQuery) {
  const std::size_t mark = server_.Mark();
  std::string code;
  std::wstring message;
  float progress = 0;
  ASSERT_EQ(WinHTTP_DowndLoadFile(code, message, server_.HttpUrl(L"/file/70000?x=1&y=2"), Target(), nullptr,
                                  &progress),
            1);
  EXPECT_EQ(g_dwDownloadTotal, 70000u);
  EXPECT_EQ(server_.EventsWith(mark, "winhttp GET /file/70000 0").size(), 1u);
  EXPECT_TRUE(server_.EventsWith(mark, "?x=1").empty());
}

TEST_F(TransportTest, WinHttpFailureTextAndLogLine) {
  LogTail log;
  std::string code;
  std::wstring message;
  const std::wstring url = server_.HttpUrl(L"/status/404/10");
  float progress = 0;
  ASSERT_EQ(WinHTTP_DowndLoadFile(code, message, url, Target(), nullptr, &progress), 0);
  EXPECT_EQ(code, "404");
  EXPECT_EQ(message.rfind(L"下载文件 " + url + L" 失败,getLastError()=", 0), 0u) << Gbk(message);
  EXPECT_NE(message.find(L",dwStatusCode=404,bResult=1,bWork=0"), std::wstring::npos) << Gbk(message);
  EXPECT_THAT(log.Lines(), Contains(Gbk(L"DownLoadFile " + Target() + L" from " + url)));
  EXPECT_THAT(log.Lines(), Contains(Gbk(message)));
}

TEST_F(TransportTest, MonikerAppendsTheTickCountQuery) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  const std::wstring url = server_.HttpUrl(L"/status/404/10");
  ASSERT_EQ(DownloadFileByMoniker(url, Target(), nullptr, nullptr), 0);
  const auto requests = server_.EventsWith(mark, " GET /status/404/10?skq=");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find(" moniker "), std::string::npos);
  // The log names the URL with its query and the result in hexadecimal.
  const auto messages = log.Lines();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(Gbk(L"下载文件 " + url + L"?skq="), 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find(Gbk(L" 失败,HRESULT=0x800")), std::string::npos) << messages[0];
}

TEST_F(TransportTest, MonikerStopsWhenTheDirectoryCannotBeMade) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  // A file stands where a folder of the path would have to be.
  ASSERT_TRUE(testing_support::WriteWholeFile(temp_.Child(L"blocker"), "x"));
  const std::wstring path = temp_.Child(L"blocker\\sub\\target.bin");
  EXPECT_EQ(DownloadFileByMoniker(server_.HttpUrl(L"/file/10"), path, nullptr, nullptr), 0);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{Gbk(L"文件路径创建失败：" + path)});
  EXPECT_TRUE(server_.EventsWith(mark, "GET").empty());
}

// The test runs in code page 936, as the installer's users do: a target in
// folders that do not exist yet works on every transport, with Chinese names
// and with names that code page 936 cannot hold (Hangul, Devanagari).
TEST_F(TransportTest, TargetFoldersInAndOutsideTheCodePageOnEveryTransport) {
  ASSERT_EQ(::GetACP(), 936u) << "run with LANQI_WINE_LOCALE=zh_CN.UTF-8";
  struct Case {
    const wchar_t* relative;
    bool inCodePage;
  };
  const Case cases[] = {
      {L"澜启股票\\下载\\安装包.zip", true},
      {L"한글 폴더\\내려받기\\安装包.zip", false},
      {L"फ़ोल्डर\\package.zip", false},
  };
  for (const auto& c : cases) {
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, 0, c.relative, -1, nullptr, 0, nullptr, &lossy);
    ASSERT_EQ(lossy == FALSE, c.inCodePage) << Gbk(c.relative);
    for (const Transport transport : {kCurl, kWinHttp, kMoniker}) {
      SCOPED_TRACE(std::string(TransportName(transport)) + " " + testing::PrintToString(std::wstring(c.relative)));
      testing_support::WinTempDir folder;
      const std::wstring path = folder.Child(c.relative);
      std::string code;
      std::wstring message;
      float progress = 0;
      ASSERT_EQ(RunTransport(transport, code, message, server_.HttpsUrl(L"/file/5000"), path, nullptr, &progress), 1)
          << code << " " << Gbk(message);
      std::string bytes;
      EXPECT_TRUE(testing_support::ReadWholeFile(path, bytes));
      EXPECT_TRUE(bytes == TestServer::Pattern(0, 5000));
    }
  }
}

// Every URL the user's cache holds that contains part.
std::vector<std::wstring> CachedUrlsWith(const std::wstring& part) {
  std::vector<std::wstring> found;
  std::vector<BYTE> buffer(64 * 1024);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size());
  HANDLE find = ::FindFirstUrlCacheEntryW(nullptr, entry, &size);
  if (find == nullptr) return found;
  do {
    if (entry->lpszSourceUrlName && std::wstring(entry->lpszSourceUrlName).find(part) != std::wstring::npos) {
      found.push_back(entry->lpszSourceUrlName);
    }
    size = static_cast<DWORD>(buffer.size());
  } while (::FindNextUrlCacheEntryW(find, entry, &size));
  ::FindCloseUrlCache(find);
  return found;
}

// The user's cache folder is the user's: a program of the same account
// could change a body there before the installer copied it. The moniker's
// body never goes through it, over either scheme.
TEST_F(TransportTest, MonikerLeavesNothingInTheUsersCache) {
  for (const std::wstring& url : {server_.HttpUrl(L"/file/4321"), server_.HttpsUrl(L"/file/4322")}) {
    SCOPED_TRACE(Gbk(url));
    testing_support::WinTempDir folder;
    const std::wstring asked = url + L"?skq=";
    const std::vector<std::wstring> before = CachedUrlsWith(asked);  // earlier runs' in the prefix
    ASSERT_EQ(DownloadFileByMoniker(url, folder.Child(L"t.bin"), nullptr, nullptr), 1);
    std::string bytes;
    EXPECT_TRUE(testing_support::ReadWholeFile(folder.Child(L"t.bin"), bytes));
    EXPECT_EQ(bytes.size(), url.back() == L'1' ? 4321u : 4322u);
    EXPECT_EQ(CachedUrlsWith(asked), before);
  }
}

// No separator: the directory part is empty, there is no folder to make, and
// the file lands in the current directory.
TEST_F(TransportTest, MonikerWithABarePathSavesIntoTheCurrentDirectory) {
  wchar_t previous[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(::SetCurrentDirectoryW(temp_.path().c_str()));
  LogTail log;
  const int result = DownloadFileByMoniker(server_.HttpUrl(L"/file/300"), L"bare.bin", nullptr, nullptr);
  ::SetCurrentDirectoryW(previous);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(log.Lines().empty());
  std::string bytes;
  EXPECT_TRUE(testing_support::ReadWholeFile(temp_.Child(L"bare.bin"), bytes));
  EXPECT_TRUE(bytes == TestServer::Pattern(0, 300));
}

}  // namespace
}  // namespace net_test
