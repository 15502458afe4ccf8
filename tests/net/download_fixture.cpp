/*
 * Shared support for the download tests: it runs a single transport in isolation, checks the log
 * of a chain in which every transport failed, and records progress. SetUp installs the fixture's
 * listener in a global before each test and TearDown takes it out again. Curl progress arrives
 * through that listener, while the other two transports write to the caller's progress pointer.
 */
#include "tests/net/download_fixture.h"

#include "net/curl_download.h"
#include "net/download_file.h"
#include "net/transfer_messages.h"
#include "net/winhttp_download.h"
#include "tests/support/log_tail.h"

namespace net_test {

void ExpectEveryTransportFailedLog(const std::vector<std::string>& lines, const std::wstring& curlMessage,
                                   const std::wstring& url, const std::wstring& target) {
  using testing_support::Gbk;
  // Stops before the indexing below can run past the end. It leaves only this helper, so the
  // calling test continues.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], Gbk(curlMessage));
  EXPECT_EQ(lines[1], Gbk(net::SwitchToWinHttpText()));
  EXPECT_EQ(lines[2], Gbk(net::CurlFromText(target, url)));
  EXPECT_EQ(lines[3], Gbk(net::WinHttpFromText(target, url)));
  // Searching backwards from position 0 makes this a prefix test, leaving the error number after
  // it open.
  EXPECT_EQ(lines[4].rfind(Gbk(L"下载文件 " + url + L" 失败,getLastError()="), 0), 0u);
  EXPECT_EQ(lines[5], Gbk(net::SwitchToMonikerText()));
  // The moniker attempt logs the same text as WinHTTP, so only the order tells them apart.
  EXPECT_EQ(lines[6], Gbk(net::WinHttpFromText(target, url)));
  EXPECT_EQ(lines[7].rfind(Gbk(L"下载文件 " + url + L"?skq="), 0), 0u);
}

const auto* const kLogFile =
    ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"net_download_test"));

// Tests search the server's events for these names, as in " curl GET ", so they must match its
// spelling.
const char* TransportName(Transport transport) {
  switch (transport) {
    case Transport::kCurl:
      return "curl";
    case Transport::kWinHttp:
      return "winhttp";
    case Transport::kMoniker:
      return "moniker";
  }
  return "?";
}

// The moniker leaves code and message untouched, and curl ignores progress.
int RunTransport(Transport transport, std::string& code, std::wstring& message, const std::wstring& url,
                 const std::wstring& path, int* bWork, float* progress, const net::TransferLimits& limits) {
  switch (transport) {
    case Transport::kCurl:
      return DownloadFileByCurl(code, message, url, path, bWork, nullptr, limits);
    case Transport::kWinHttp:
      return WinHTTP_DowndLoadFile(code, message, url, path, bWork, progress, nullptr, limits);
    case Transport::kMoniker:
      return DownloadFileByMoniker(url, path, bWork, progress, limits);
  }
  return -1;
}

void RecordingListener::SetProgress(float fraction) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_.push_back(fraction);
  last_ = fraction;
}

// Returns a copy made under the lock, so a caller can walk it while a download thread still
// appends.
std::vector<float> RecordingListener::Values() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_;
}

void DownloadTest::SetUp() {
  ASSERT_TRUE(server_.available()) << "run through tests/support/test_server.py";
  g_dwDownloadTotal = 0;
  g_pLibCurlCallBack = &listener_;
}

// The listener dies with the fixture, so the global must not keep pointing to it.
void DownloadTest::TearDown() { g_pLibCurlCallBack = nullptr; }

std::string DownloadTest::ReadTarget() const {
  std::string bytes;
  // The result is dropped, so a failed read is not reported here; TargetExists checks for the file
  // itself.
  testing_support::ReadWholeFile(Target(), bytes);
  return bytes;
}

bool DownloadTest::TargetExists() const { return testing_support::PathExists(Target()); }

void DownloadTest::WriteTarget(const std::string& bytes) const {
  ASSERT_TRUE(EnsureParentDirectory(Target()));
  ASSERT_TRUE(testing_support::WriteWholeFile(Target(), bytes));
}

net::ResumeState KnownResume(const std::wstring& url, const std::wstring& path, const char* validator,
                             std::uint64_t total) {
  net::ResumeState resume;
  resume.BindTo(url, path);
  resume.validator = validator;
  resume.total = total;
  return resume;
}

}  // namespace net_test
