// SendInstallReport against the test report server at the build's REPORT_URL:
// the request it receives, read back with the project's own reader, and how
// each kind of reply ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lanqi_settings.h"
#include "net/download_progress.h"
#include "report/identification.h"
#include "report/install_report.h"
#include "report/taf_packet.h"
#include "tests/report/taf_fixtures.h"
#include "tests/support/log_tail.h"
#include "tests/support/test_server_client.h"

namespace {

using testing_support::LogTail;
using testing_support::TestServer;

const auto* const kLogFile =
    ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"report_send_test"));

// Run id and times are fixed, so that a request built twice from the same queue has the same
// bytes. The download total is a global and the reply lives on the server, so both are cleared
// after each test to keep them out of the next.
class SendInstallReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.available()) << "run through tests/support/test_server.py";
    const std::string url(REPORT_URL);
    // Copying char by char into a wide string is enough for a URL of plain ASCII characters.
    ASSERT_EQ(std::wstring(url.begin(), url.end()), server_.HttpsUrl(L"")) << "the server stands at the build's REPORT_URL";
    report_.strRunId = "00112233445566778899aabbccddeeff";
    report_.nDownloadMs = 1234;
    report_.nUnzipMs = 56;
    g_dwDownloadTotal = 0;
  }
  void TearDown() override {
    g_dwDownloadTotal = 0;
    server_.RemoveReply("report");
  }

  TestServer server_;
  InstallReport report_;
};

TEST_F(SendInstallReportTest, NothingToReportSendsNothing) {
  // An empty queue gives 0, the same result as a failed send, so the server's events and the log
  // have to show that nothing was attempted.
  LogTail log;
  const std::size_t mark = server_.Mark();
  std::vector<std::string> events;
  EXPECT_EQ(report_.SendInstallReport(events), 0);
  EXPECT_TRUE(server_.EventsSince(mark).empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SendInstallReportTest, RequestAndReplies) {
  struct Case {
    const char* name;
    bool serverReplies;  // false: no reply body, the server answers 404
    std::string reply;
    int result;
    const char* lastLine;  // the last log line starts with it; null: no line after the URL
  };
  // Only a decoded reply with return code 0 gives 1. Code 3 is a valid reply but still gives 0,
  // and it adds no log line, unlike a reply that cannot be decoded or an HTTP error.
  const Case cases[] = {
      {"return code 0", true, taf_fixtures::ReplyWithReturnCode(0), 1, "taf post finished,retCode=0"},
      {"return code 3", true, taf_fixtures::ReplyWithReturnCode(3), 0, nullptr},
      {"garbage bytes", true, std::string("\x00\x00\x00\x20 this is no TAF packet at all", 36), 0,
       "taf post reply invalid:"},
      {"three bytes", true, std::string("\x00\x00\x03", 3), 0, "taf post reply invalid:"},
      {"HTTP error", false, "", 0, "taf post failed,errCode="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.serverReplies) {
      server_.SetReply("report", c.reply);
    } else {
      server_.RemoveReply("report");
    }
    std::vector<std::string> events = {"28", "9100", "28", "0", "200", ""};
    g_dwDownloadTotal = 5242880;
    std::vector<std::string> copy = events;
    // Built before the send and from a copy, because SendInstallReport empties events. The total
    // must already be set, as it is part of what the request is built from.
    const std::string expectedBody = report_.BuildRequest(copy, BuildXua(), REPORT_APP_KEY, g_dwDownloadTotal);

    // Log and server mark start only after the expected body is built, so what that step logs is
    // not counted among the lines of the send.
    LogTail log;
    const std::size_t mark = server_.Mark();
    EXPECT_EQ(report_.SendInstallReport(events), c.result);
    EXPECT_TRUE(events.empty()) << "the queue is emptied whatever the outcome";

    const std::vector<std::string> lines = log.Lines();
    // Ends the test if lines are missing, since lines[1] and lines.back() would otherwise reach
    // outside the vector.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("BuildXua|", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], std::string("taf post url:") + REPORT_URL);
    if (c.lastLine) {
      EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
    } else {
      // Exactly the BuildXua and URL lines, which proves that nothing was logged about the reply.
      EXPECT_EQ(lines.size(), 2u);
    }

    // One POST to the bare endpoint, holding exactly the built request.
    ASSERT_EQ(server_.EventsWith(mark, "https client POST / ").size(), 1u);
    EXPECT_EQ(server_.EventsWith(mark, "type=application/octet-stream").size(), 1u);
    const std::string body = server_.PostBody(server_.LastSeqWith("https client POST / "));
    // A plain comparison inside EXPECT_TRUE keeps the binary bodies out of the failure message,
    // which EXPECT_EQ would print.
    EXPECT_TRUE(body == expectedBody);
    taf::TafPacket request;
    // Decoding the received bytes also shows that they form a readable packet, which equality with
    // another built request alone would not.
    request.decode(body.data(), static_cast<std::uint32_t>(body.size()));
    EXPECT_EQ(request.header.ServantName, "appstat");
    EXPECT_EQ(request.header.FuncName, "report");
    EXPECT_EQ(request.attributes.attributes().count("data"), 1u);
  }
}

}  // namespace
