// WinHttpClient and CPublicFunction::PostData against the test servers.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/transfer_messages.h"
#include "net/winhttp_client.h"
#include "net/post_data.h"
#include "tests/support/log_tail.h"
#include "tests/support/test_server_client.h"

namespace {

using testing_support::LogTail;
using testing_support::TestServer;

// Initialized at namespace scope so that the environment is registered before main reaches
// RUN_ALL_TESTS. gtest takes ownership of the object, so nothing here may delete it.
const auto* const kLogFile = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"net_post_test"));

// The pause after a failed first attempt as the server sees it: a lower
// bound, less 10 ms for the granularity of the clocks involved.
constexpr double kPauseSeconds = 0.99;

class PostTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so without the server each test fails
  // here with the hint.
  void SetUp() override { ASSERT_TRUE(server_.available()) << "run through tests/support/test_server.py"; }
  // Cuts each wide character to one char, which is right only for ASCII URLs.
  std::string Narrow(const std::wstring& url) const { return std::string(url.begin(), url.end()); }

  TestServer server_;
};

// Each case compares three separate values: the status text, the length the server declared and
// the bytes that arrived. They differ for /chunked/5000, which declares 0 and delivers 5000.
TEST_F(PostTest, ClientReadsResponsesOfAnyStatus) {
  struct Case {
    const wchar_t* path;
    const wchar_t* status;
    std::int32_t declared;
    std::size_t body;
  };
  const Case cases[] = {
      {L"/file/1000", L"200", 1000, 1000},
      {L"/status/500/300", L"500", 300, 300},       // the caller judges the status
      {L"/status/404/0", L"404", 0, 0},
      {L"/lowercase-length/77", L"200", 77, 77},    // the header name in lower case
      {L"/file/300000", L"200", 300000, 300000},    // far past the first 10240 bytes
      {L"/chunked/5000", L"200", 0, 5000},          // no Content-Length: 0, the body still arrives
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    // The mark is taken before the request, so the events counted below are those of this case and
    // not of earlier ones.
    const std::size_t mark = server_.Mark();
    WinHttpClient client(server_.HttpUrl(c.path));
    ASSERT_TRUE(client.SendRequest(L"post", "abc", 3));  // the verb in any letter case
    EXPECT_EQ(client.GetStatusText(), c.status);
    EXPECT_EQ(client.GetResponseLength(), c.declared);
    EXPECT_EQ(client.GetReceivedLength(), c.body);
    ASSERT_NE(client.GetResponseBody(), nullptr);
    // Compared inside EXPECT_TRUE, so a mismatch does not print up to 300000 bytes. Building the
    // string from data and size keeps zero bytes in the comparison.
    EXPECT_TRUE(std::string(client.GetResponseBody()->data(), client.GetResponseBody()->size()) ==
                TestServer::Pattern(0, c.body));
    // The verb was passed as "post" and is expected at the server in upper case, exactly once.
    EXPECT_EQ(server_.EventsWith(mark, "client POST ").size(), 1u);
  }
}

TEST_F(PostTest, ClientSendsTheQueryWithThePathAndTheBodyAsGiven) {
  const std::size_t mark = server_.Mark();
  WinHttpClient client(server_.HttpsUrl(L"/file/10?a=1&b=2"));
  // The explicit length 8 is needed because the body starts with a zero byte: without it the
  // string would be empty. The space also ends the \xff escape.
  const std::string body("\x00\x01\xff post", 8);
  ASSERT_TRUE(client.SendRequest(L"POST", body.data(), static_cast<std::uint32_t>(body.size())));
  ASSERT_EQ(server_.EventsWith(mark, "client POST /file/10?a=1&b=2 8").size(), 1u);
  EXPECT_EQ(server_.PostBody(server_.LastSeqWith("client POST /file/10?a=1&b=2")), body);

  // The same object must accept a second request with another verb. A null body with size 0 shows
  // up as the trailing 0 in the server's event.
  ASSERT_TRUE(client.SendRequest(L"GET", nullptr, 0));  // the session is used again
  EXPECT_EQ(server_.EventsWith(mark, "client GET /file/10?a=1&b=2 0").size(), 1u);
}

// The server declares 1000 bytes, sends 10 and ends the connection cleanly.
TEST_F(PostTest, ClientCallsABodyCutShortAFailure) {
  const std::size_t mark = server_.Mark();
  WinHttpClient client(server_.HttpUrl(L"/short/1000/10"));
  EXPECT_FALSE(client.SendRequest(L"POST", "abc", 3));
  // The status, the declared 1000 and the received 10 stay readable after the failure, so a caller
  // can tell a cut reply from no reply at all.
  EXPECT_EQ(client.GetLastErrorCode(), static_cast<DWORD>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE));
  EXPECT_EQ(client.GetStatusText(), L"200");
  EXPECT_EQ(client.GetResponseLength(), 1000);
  EXPECT_EQ(client.GetReceivedLength(), 10u);
  EXPECT_EQ(server_.EventsWith(mark, "client POST ").size(), 1u) << "a response that arrived is not asked for again";
}

// A report sent over TLS never goes on in the clear: a redirect from https to
// http fails the request without a request to the http server. (How WinHTTP
// goes on after a POST that is redirected on https is its own affair.)
TEST_F(PostTest, ClientRefusesARedirectFromHttpsToHttp) {
  const std::size_t mark = server_.Mark();
  WinHttpClient client(server_.HttpsUrl(L"/to/http/file/10"));
  EXPECT_FALSE(client.SendRequest(L"POST", "abc", 3));
  EXPECT_EQ(client.GetLastErrorCode(), static_cast<DWORD>(ERROR_WINHTTP_REDIRECT_FAILED));
  // Shows that the POST did reach the https server. Without this, the empty list of http requests
  // below would also pass if nothing had been sent.
  EXPECT_FALSE(server_.EventsWith(mark, "https client POST /to/http/file/10 ").empty());
  EXPECT_TRUE(server_.EventsWith(mark, "http client ").empty()) << "a request went out in the clear";
}

// An empty URL and an unsupported verb are each rejected with their own error code. EventsSince
// takes in events of every kind, so even a bare connection would fail the last check.
TEST_F(PostTest, ClientRefusesBadArgumentsWithoutTraffic) {
  const std::size_t mark = server_.Mark();
  WinHttpClient noUrl(L"");
  EXPECT_FALSE(noUrl.SendRequest(L"POST", "a", 1));
  EXPECT_EQ(noUrl.GetLastErrorCode(), 3u);
  WinHttpClient badVerb(server_.HttpUrl(L"/file/1"));
  EXPECT_FALSE(badVerb.SendRequest(L"PUT", "a", 1));
  EXPECT_EQ(badVerb.GetLastErrorCode(), 87u);
  EXPECT_TRUE(server_.EventsSince(mark).empty());
}

TEST_F(PostTest, PostDataReturnsTheBodyOfA200) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  // The old text must be replaced, not appended to: the comparison below is with the 1000 pattern
  // bytes alone.
  std::string response = "old";
  const std::string body = "report-bytes";
  ASSERT_TRUE(CPublicFunction::PostData(Narrow(server_.HttpsUrl(L"/file/1000")), body, response));
  EXPECT_TRUE(response == TestServer::Pattern(0, 1000));
  // The 12 is the length of "report-bytes". The content type is part of what the server must have
  // seen.
  const auto posts = server_.EventsWith(mark, "client POST /file/1000 12 type=application/octet-stream");
  EXPECT_EQ(posts.size(), 1u);
  EXPECT_EQ(server_.PostBody(server_.LastSeqWith("client POST /file/1000 12")), body);
  EXPECT_TRUE(log.Lines().empty());
}

// A 200 alone is not enough for PostData: /chunked/100 delivers 100 bytes, but its declared length
// reads as 0, so it is given up like the 404 and the 500.
TEST_F(PostTest, PostDataGivesUpAtOnceOnAnUnusableResponse) {
  struct Case {
    const wchar_t* path;
    std::int32_t declared;
    int status;
  };
  const Case cases[] = {
      {L"/chunked/100", 0, 200},    // no declared length
      {L"/status/404/10", 10, 404},
      {L"/status/500/20", 20, 500},
      {L"/file/0", 0, 200},         // a declared length of 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    // Made anew for each case, since the log is compared as a whole and must hold this case's
    // single line.
    LogTail log;
    const std::size_t mark = server_.Mark();
    const std::string url = Narrow(server_.HttpUrl(c.path));
    std::string response = "untouched";
    EXPECT_FALSE(CPublicFunction::PostData(url, "abcde", response));
    EXPECT_EQ(response, "untouched");
    // The count in the text is 1 when the first reply settles the matter, and 3 in the tests below
    // where both attempts fail. The 5 is the size of "abcde".
    EXPECT_EQ(log.Lines(), std::vector<std::string>{net::PostFailedText(1, url, 5, c.declared, c.status)});
    EXPECT_EQ(server_.EventsWith(mark, "client POST ").size(), 1u) << "a response that arrived is not tried again";
  }
}

TEST_F(PostTest, PostDataTriesTwiceWhenNoResponseComes) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  // Far more refusals than the six connections PostData may try, so none of them gets through.
  server_.RefuseNext(1000);
  const std::string url = Narrow(server_.HttpUrl(L"/file/10"));
  std::string response = "untouched";
  EXPECT_FALSE(CPublicFunction::PostData(url, "abcde", response));
  // Lifted before the ASSERT lines below, which leave the test at once on failure and would skip
  // it.
  server_.RefuseNext(0);
  EXPECT_EQ(response, "untouched");
  const auto messages = log.Lines();
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 matches only at the start of the line, which leaves the error number
  // after "lasterr[" open. The text gives the body's size, while the brackets after "senddata"
  // stay empty.
  EXPECT_EQ(messages[0].rfind("CPublicFunction::PostData if (!suc) retrycount[3], url[" + url +
                                  "], senddata[], senddatasize[5], lasterr[",
                              0),
            0u)
      << messages[0];
  // Two attempts of up to three tries each, the pause between them.
  const std::vector<double> refused = server_.EventSecondsWith(mark, "http refused");
  // Fatal, because with fewer than two refusals there is no gap to measure.
  ASSERT_GE(refused.size(), 2u);
  EXPECT_LE(refused.size(), 6u);
  double longestGap = 0;
  // How many tries an attempt makes is not fixed, so the position of the pause is unknown and the
  // longest gap stands for it. Refusals at 0.0, 0.1, 1.1 and 1.2 seconds give gaps of 0.1, 1.0 and
  // 0.1, and 1.0 passes the bound of 0.99.
  for (std::size_t i = 1; i < refused.size(); ++i) longestGap = std::max(longestGap, refused[i] - refused[i - 1]);
  EXPECT_GE(longestGap, kPauseSeconds) << "no pause between the attempts";
  EXPECT_TRUE(server_.EventsWith(mark, "client POST").empty());
}

// A reply shorter than it declares is a failed attempt: tried once more after
// the pause, then given up with the client's error.
TEST_F(PostTest, PostDataCountsAReplyCutShortAsAFailedAttempt) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  const std::string url = Narrow(server_.HttpUrl(L"/short/1000/10"));
  std::string response = "untouched";
  EXPECT_FALSE(CPublicFunction::PostData(url, "abcde", response));
  EXPECT_EQ(response, "untouched");
  // Unlike a complete reply with a bad status, this logs the client's error code in place of a
  // declared length and status, and only one line for both attempts.
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{net::PostGaveUpText(3, url, 5, ERROR_WINHTTP_INVALID_SERVER_RESPONSE)});
  const std::vector<double> posts = server_.EventSecondsWith(mark, "client POST /short/1000/10 5");
  // Must hold before posts[1] is read.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_GE(posts[1] - posts[0], kPauseSeconds) << "the second attempt came without the pause";
}

// Relies on nothing listening on port 1 of the local machine. The expected count of 3 shows that a
// failed connect uses up the attempts just as a cut reply does.
TEST_F(PostTest, PostDataToAClosedPortReportsTheConnectError) {
  LogTail log;
  const std::string url = "http://127.0.0.1:1/report";
  std::string response;
  EXPECT_FALSE(CPublicFunction::PostData(url, "abcde", response));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{net::PostGaveUpText(3, url, 5, ERROR_WINHTTP_CANNOT_CONNECT)});
}

// Each call lacks one thing: first the body, then the URL. These failures leave no log line,
// unlike the others, so the false result is all a caller gets.
TEST_F(PostTest, PostDataSendsNothingWithoutABodyOrUrl) {
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::string response = "untouched";
  EXPECT_FALSE(CPublicFunction::PostData(Narrow(server_.HttpUrl(L"/file/10")), "", response));
  EXPECT_FALSE(CPublicFunction::PostData("", "abc", response));
  EXPECT_EQ(response, "untouched");
  EXPECT_TRUE(server_.EventsSince(mark).empty()) << "the server saw traffic";
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
