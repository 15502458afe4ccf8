// Shared pieces of the worker-job tests: a site on the test server's docroot,
// the window's folders in a temporary tree, and a host that records what the
// jobs ask and whether they close the window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/worker_host.h"
#include "tests/support/test_server_client.h"
#include "tests/support/win_temp_dir.h"

namespace app_test {

struct Question {
  std::wstring text;
  int buttons = 0;
  bool operator==(const Question& other) const { return text == other.text && buttons == other.buttons; }
};
void PrintTo(const Question& question, std::ostream* out);

// The window's side of WorkerHost: every question and close is recorded;
// answer decides the result of each question (by its number, from 1).
class RecordingHost {
 public:
  app::WorkerHost Host();
  std::function<int(int number)> answer = [](int) { return 0; };
  std::vector<Question> questions;
  int closes = 0;
};

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The download server's base URL for this test: its own folder of the docroot.
  std::wstring BaseUrl() const;
  // Puts bytes at relative (with "/") under this test's folder of the docroot.
  void Serve(const std::wstring& relative, const std::string& bytes) const;
  // Takes it away again: the server answers 404.
  void Unserve(const std::wstring& relative) const;
  // A file made by make_packages.py.
  static std::string Package(const std::wstring& name);

  testing_support::TestServer server_;
  testing_support::WinTempDir temp_;
  RecordingHost host_;

 private:
  std::wstring SitePath(const std::wstring& relative) const;

  std::wstring site_;
};

}  // namespace app_test
