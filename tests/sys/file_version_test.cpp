#include "sys/file_version.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fixture_client.h"
#include "tests/support/win_temp_dir.h"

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

// One node of a version resource as the file stores it: lengths, type, key,
// value, children, each part aligned to 4 bytes. The declared value length
// is given separately, so a test can make it disagree with the bytes.
struct VersionNode {
  std::wstring key;
  WORD type = 1;  // 1: text, 0: binary
  WORD declaredLength = 0;
  std::vector<BYTE> value;
  std::vector<VersionNode> children;
};

void PadTo4(std::vector<BYTE>& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

std::vector<BYTE> Serialize(const VersionNode& node) {
  std::vector<BYTE> bytes(6, 0);
  const auto* key = reinterpret_cast<const BYTE*>(node.key.c_str());
  bytes.insert(bytes.end(), key, key + (node.key.size() + 1) * sizeof(wchar_t));
  PadTo4(bytes);
  bytes.insert(bytes.end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) {
    PadTo4(bytes);
    const std::vector<BYTE> childBytes = Serialize(child);
    bytes.insert(bytes.end(), childBytes.begin(), childBytes.end());
  }
  const WORD header[3] = {static_cast<WORD>(bytes.size()), node.declaredLength, node.type};
  std::memcpy(bytes.data(), header, sizeof(header));
  return bytes;
}

std::vector<BYTE> TextBytes(const std::wstring& text) {
  const auto* first = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(first, first + text.size() * sizeof(wchar_t));
}

VersionNode Text(const std::wstring& key, const std::wstring& stored, WORD declaredChars) {
  return VersionNode{key, 1, declaredChars, TextBytes(stored), {}};
}

// A version resource with one translation (0x0804, code page 1200) and the
// given string values.
std::vector<BYTE> VersionResource(std::vector<VersionNode> strings) {
  VS_FIXEDFILEINFO fixed = {};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  std::vector<BYTE> fixedBytes(sizeof(fixed));
  std::memcpy(fixedBytes.data(), &fixed, sizeof(fixed));
  const WORD translation[2] = {0x0804, 1200};
  std::vector<BYTE> translationBytes(sizeof(translation));
  std::memcpy(translationBytes.data(), translation, sizeof(translation));

  VersionNode table{L"080404b0", 1, 0, {}, std::move(strings)};
  VersionNode stringInfo{L"StringFileInfo", 1, 0, {}, {table}};
  VersionNode var{L"Translation", 0, sizeof(translation), translationBytes, {}};
  VersionNode varInfo{L"VarFileInfo", 1, 0, {}, {var}};
  VersionNode root{L"VS_VERSION_INFO", 0, sizeof(fixed), fixedBytes, {stringInfo, varInfo}};
  return Serialize(root);
}

// A copy of a program without version resource, given this one.
std::wstring ProgramWithVersion(const testing_support::WinTempDir& temp, const std::vector<BYTE>& resource) {
  const std::wstring copy = temp.Child(L"versioned.exe");
  if (!::CopyFileW(FixturePath(L"lanqi_client_plain.exe").c_str(), copy.c_str(), FALSE)) return std::wstring();
  HANDLE update = ::BeginUpdateResourceW(copy.c_str(), FALSE);
  if (update == nullptr) return std::wstring();
  const bool added = ::UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), const_cast<BYTE*>(resource.data()),
                                       static_cast<DWORD>(resource.size()));
  return ::EndUpdateResourceW(update, !added) && added ? copy : std::wstring();
}

// Any running program's version resource is read: a value is taken for the
// length its entry declares, whatever follows it.
TEST(FileVersionTest, ValueIsReadForItsDeclaredLength) {
  const std::wstring longName486(486, L'k');  // "\StringFileInfo\080404b0\" + 486 = 511 characters
  testing_support::WinTempDir temp;
  const std::wstring file = ProgramWithVersion(
      temp, VersionResource({
                Text(L"FileDescription", L"澜启股票 and what follows", 4),  // no terminator after 4 characters
                Text(L"Comments", std::wstring(L"plain\0", 6), 6),
                Text(L"ProductName", std::wstring(L"ab\0cd\0", 6), 6),  // a terminator inside the length
                Text(longName486, std::wstring(L"long,name\0", 10), 10),
                Text(L"FileVersion", std::wstring(L"1,2\0", 4), 0x7fff),  // declared far past the resource
            }));
  ASSERT_FALSE(file.empty());
  struct Case {
    std::wstring name;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"FileDescription", L"澜启股票"},
      {L"Comments", L"plain"},
      {L"ProductName", L"ab"},
      {longName486, L"long.name"},
      {longName486 + L"k", L"ERROR5"},  // 512 characters: over the limit
      {L"FileVersion", L"1.2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileVersionString(file, c.name), c.expected) << c.name.size();
  }
}

}  // namespace
