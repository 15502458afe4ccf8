#include "sys/file_version.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_client.h"

namespace {

using testing_support::FixturePath;

TEST(FileVersionTest, ValuesAndErrors) {
  struct Case {
    const wchar_t* file;
    std::wstring name;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"lanqi_client_title.exe", L"FileDescription", L"澜启股票"},
      {L"lanqi_client_title_more.exe", L"FileDescription", L"澜启股票行情"},
      {L"lanqi_client_other.exe", L"FileDescription", L"行情助手"},
      {L"lanqi_client_title.exe", L"FileVersion", L"1.2.3.4"},  // stored as 1,2,3,4
      {L"lanqi_client_plain.exe", L"FileDescription", L"ERROR1"},
      {L"no_such_file.exe", L"FileDescription", L"ERROR1"},
      {L"lanqi_client_two_langs.exe", L"FileDescription", L"ERROR4"},
      {L"lanqi_client_title.exe", std::wstring(600, L'x'), L"ERROR5"},  // query path over 512 characters
      {L"lanqi_client_title.exe", L"Comments", L"ERROR6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileVersionString(FixturePath(c.file), c.name), c.expected)
        << testing::PrintToString(std::wstring(c.file)) << " " << c.name.size();
  }
}

}  // namespace
