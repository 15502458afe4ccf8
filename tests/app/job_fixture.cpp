/*
 * Gives the job tests their scripted host and a folder of their own on the test server's docroot.
 * SetUp has to run first, because BaseUrl, Serve and Unserve build on the folder name it composes;
 * TearDown deletes that folder with its contents.
 */
#include "tests/app/job_fixture.h"

#include <windows.h>
#include <shlobj.h>

#include <ostream>

#include "sys/fs_helpers.h"

namespace app_test {

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

void PrintTo(const Question& question, std::ostream* out) {
  *out << testing::PrintToString(question.text) << " buttons " << question.buttons;
}

app::WorkerHost RecordingHost::Host() {
  // The callbacks hold this, so the RecordingHost must outlive the WorkerHost and stay at its
  // address.
  return {
      [this](const std::wstring& text, int buttons) {
        // Recorded before answer runs, so the first question gets number 1.
        questions.push_back({text, buttons});
        return answer(static_cast<int>(questions.size()));
      },
      [this] { ++closes; },
  };
}

void JobTest::SetUp() {
  ASSERT_TRUE(server_.available()) << "run under tests/support/test_server.py";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes running at the same time out of each other's folders.
  site_ = L"site_" + std::to_wstring(::GetCurrentProcessId()) + L"_";
  for (const char* c = info->name(); *c != '\0'; ++c) site_ += static_cast<wchar_t>(*c);
}

void JobTest::TearDown() {
  std::wstring folder = std::wstring(LANQI_APP_DOCROOT_W) + L"/" + site_;
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  DeleteDirectoryTree(folder);
}

std::wstring JobTest::BaseUrl() const { return server_.HttpsUrl(L"/" + site_ + L"/"); }

std::wstring JobTest::SitePath(const std::wstring& relative) const {
  std::wstring path = std::wstring(LANQI_APP_DOCROOT_W) + L"/" + site_ + L"/" + relative;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

void JobTest::Unserve(const std::wstring& relative) const { ::DeleteFileW(SitePath(relative).c_str()); }

void JobTest::Serve(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring path = SitePath(relative);
  ::SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(path, bytes)) << testing::PrintToString(path);
}

// A failed read is noted with EXPECT, since googletest's ASSERT macros can't be used in a function
// that returns a value.
std::string JobTest::Package(const std::wstring& name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(std::wstring(LANQI_APP_PACKAGES_W) + L"/" + name, bytes)) << testing::PrintToString(name);
  return bytes;
}

}  // namespace app_test
