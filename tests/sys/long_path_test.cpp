// The long form of a path, around the length where the file functions need it.
#include "sys/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace sys {
namespace {

TEST(LongPath, TheLongFormStartsWhereFoldersNeedIt) {
  // "C:\" and names of 9 characters and a separator: exactly the length asked for.
  auto drivePath = [](std::size_t length) {
    std::wstring path = L"C:\\";
    while (path.size() < length) path += (path.size() % 10 == 2) ? L'\\' : L'x';
    path.back() = L'y';
    return path;
  };
  const std::wstring justShort = drivePath(kShortPathLimit - 1);
  const std::wstring justLong = drivePath(kShortPathLimit);
  const std::wstring unc = L"\\\\server\\share\\" + std::wstring(kShortPathLimit, L'u');
  const struct {
    const char* what;
    std::wstring path;
    std::wstring form;
  } cases[] = {
      {"a short path", L"C:\\Program Files\\lanqi\\bin\\lanqi.exe", L"C:\\Program Files\\lanqi\\bin\\lanqi.exe"},
      {"one short of the limit", justShort, justShort},
      {"at the limit", justLong, L"\\\\?\\" + justLong},
      {"slashes and doubled separators, taken literally in the long form",
       L"D:/a//b\\\\" + std::wstring(kShortPathLimit, L'c'), L"\\\\?\\D:\\a\\b\\" + std::wstring(kShortPathLimit, L'c')},
      {"a share", unc, L"\\\\?\\UNC\\server\\share\\" + std::wstring(kShortPathLimit, L'u')},
      {"already long", L"\\\\?\\" + justLong, L"\\\\?\\" + justLong},
      {"a device path", L"\\\\.\\" + justLong, L"\\\\.\\" + justLong},
      {"relative: left to the system", std::wstring(kShortPathLimit, L'r'), std::wstring(kShortPathLimit, L'r')},
  };
  for (const auto& c : cases) EXPECT_EQ(LongPathForm(c.path), c.form) << c.what;
}

}  // namespace
}  // namespace sys
