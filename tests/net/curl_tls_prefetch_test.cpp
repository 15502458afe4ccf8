// The libcurl attempt over HTTPS takes TLS records from a prefetch buffer that
// libcurl cannot see. When a reply's last records sit in that buffer and the
// kept-alive connection stays quiet, libcurl must still read them: otherwise it
// waits until the server drops the idle connection (30 s for the test server).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/net/download_fixture.h"
#include "tests/support/win_temp_dir.h"
#include "sys/shared_value.h"

namespace net_test {
namespace {

using testing_support::TestServer;

// Far below the test server's idle timeout, far above a healthy transfer.
constexpr auto kStallLimit = std::chrono::seconds(20);

struct HttpsCase {
  const wchar_t* path;
  std::size_t size;
};

// Sizes around one record (16 KiB) and around one prefetch read (512 KiB),
// and bodies whose framing libcurl consumes itself.
const HttpsCase kCases[] = {
    {L"/file/1", 1},
    {L"/file/16383", 16383},
    {L"/file/16384", 16384},
    {L"/file/16385", 16385},
    {L"/file/524287", 524287},
    {L"/file/524288", 524288},
    {L"/file/524289", 524289},
    {L"/file/3000000", 3000000},
    {L"/chunked/1000000", 1000000},
    {L"/gzip/1000000", 1000000},
    {L"/redirect/3/file/100000", 100000},
};

class CurlTlsPrefetchTest : public DownloadTest {};

TEST_F(CurlTlsPrefetchTest, EveryBufferedRecordIsReadWithoutWaitingForTheServer) {
  for (const auto& c : kCases) {
    const std::wstring url = server_.HttpsUrl(c.path);
    SCOPED_TRACE(std::string(url.begin(), url.end()));
    testing_support::WinTempDir folder;
    const std::wstring path = folder.Child(L"target.bin");
    std::string code;
    std::wstring message;
    int bWork = 1;
    int result = -1;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread download([&] {
      const int r = RunTransport(Transport::kCurl, code, message, url, path, &bWork, nullptr);
      std::lock_guard<std::mutex> lock(mutex);
      result = r;
      done = true;
      finished.notify_one();
    });
    bool inTime = false;
    {
      std::unique_lock<std::mutex> lock(mutex);
      inTime = finished.wait_for(lock, kStallLimit, [&] { return done; });
    }
    if (!inTime) sys::StoreShared(bWork, 0);  // ends the stalled transfer
    download.join();

    EXPECT_TRUE(inTime) << "libcurl still waited on the socket after " << kStallLimit.count() << " s";
    EXPECT_EQ(result, 1);
    std::string bytes;
    EXPECT_TRUE(testing_support::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_TRUE(bytes == TestServer::Pattern(0, c.size)) << "content differs";
  }
}

}  // namespace
}  // namespace net_test
