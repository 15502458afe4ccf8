// Shared pieces of the download tests: the transports by name, a progress
// listener that records what it is told, and a fixture with a target folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "net/download_progress.h"
#include "net/resume_range.h"
#include "net/transfer_limits.h"
#include "tests/support/test_server_client.h"
#include "tests/support/win_temp_dir.h"

namespace net_test {

enum class Transport { kCurl, kWinHttp, kMoniker };
const char* TransportName(Transport transport);

// Runs one transport the way DownloadFile would.
int RunTransport(Transport transport, std::string& code, std::wstring& message, const std::wstring& url,
                 const std::wstring& path, int* bWork, float* progress, const net::TransferLimits& limits = {});

// What an earlier answer for url told about the file at path.
net::ResumeState KnownResume(const std::wstring& url, const std::wstring& path, const char* validator,
                             std::uint64_t total);

// The eight log lines of a chain whose three transports all failed on url;
// target is what the lines name as the target.
void ExpectEveryTransportFailedLog(const std::vector<std::string>& lines, const std::wstring& curlMessage,
                                   const std::wstring& url, const std::wstring& target);

class RecordingListener : public LibCurlCallBack {
 public:
  void SetProgress(float fraction) override;
  std::vector<float> Values() const;
  float Last() const { return last_.load(); }

 private:
  mutable std::mutex mutex_;
  std::vector<float> values_;
  std::atomic<float> last_{0};
};

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A target whose folders do not exist yet.
  std::wstring Target() const { return temp_.Child(L"sub\\dir\\target.bin"); }
  std::string ReadTarget() const;
  bool TargetExists() const;
  // The target with bytes, its folders made.
  void WriteTarget(const std::string& bytes) const;

  testing_support::TestServer server_;
  testing_support::WinTempDir temp_;
  RecordingListener listener_;
};

}  // namespace net_test
