/*
 * Checks how server URLs and local paths are put together from a given base. It is string work
 * compared with literals, so nothing is fetched or created. PackageUrl depends on
 * PercentEncodePathSegment's rules: the name is encoded as one path segment, and a name that
 * cannot be encoded makes the whole URL empty.
 */
#include <gtest/gtest.h>

#include "app/install_locations.h"

namespace {

TEST(InstallLocationsTest, Urls) {
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "GA"), L"https://dl.example.com/LANQI");
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "beta"), L"https://dl.example.com/LANQIbeta");
  // The second argument is compared with its case: ga is not GA and ends in LANQIbeta, just as
  // beta does.
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "ga"), L"https://dl.example.com/LANQIbeta");
  EXPECT_EQ(app::UpdateCfgUrl(L"https://dl.example.com/LANQI"), L"https://dl.example.com/LANQI/update.cfg");
  EXPECT_EQ(app::PackageUrl(L"https://dl.example.com/LANQI", L"full 6.zip"),
            L"https://dl.example.com/LANQI/zip_packge/full%206.zip");
  // 0xD800 is half of a surrogate pair and has no UTF-8 form. The caller gets an empty URL, not
  // one with part of the name.
  EXPECT_EQ(app::PackageUrl(L"https://dl.example.com/LANQI", L"a\xD800.zip"), L"") << "no valid UTF-16";
}

// The package name goes into the URL as UTF-8, every byte but the unreserved
// characters percent-encoded: what the server holds under that name, and
// nothing a transport would read as a query, a fragment or another folder.
TEST(InstallLocationsTest, PercentEncodedNames) {
  struct Case {
    const char* what;
    std::wstring name;
    const wchar_t* encoded;  // nullptr: refused
  };
  // Each UTF-8 byte becomes three characters: U+6F9C is E6 BE 9C and so %E6%BE%9C. A percent sign
  // in the name is data and not an escape: %2e becomes %252e, which a server decodes once, back to
  // the literal %2e and not to a dot.
  const Case cases[] = {
      {"plain", L"lanqi_full-6.0.zip", L"lanqi_full-6.0.zip"},
      {"Chinese", L"澜启.zip", L"%E6%BE%9C%E5%90%AF.zip"},
      {"space", L"full 6.zip", L"full%206.zip"},
      {"plus is no space", L"a+b.zip", L"a%2Bb.zip"},
      {"parentheses", L"full(1).zip", L"full%281%29.zip"},
      {"tilde stays", L"~full~.zip", L"~full~.zip"},
      {"percent", L"100%.zip", L"100%25.zip"},
      {"an encoded name is encoded once more", L"%2e%2e", L"%252e%252e"},
      {"query", L"a.zip?x=1", L"a.zip%3Fx%3D1"},
      {"fragment", L"a.zip#top", L"a.zip%23top"},
      {"colon, at, semicolon, ampersand", L"C:a@b;c&d.zip", L"C%3Aa%40b%3Bc%26d.zip"},
      {"slash and backslash", L"a/b\\c", L"a%2Fb%5Cc"},
      {"control and DEL", L"a\tb\x7F", L"a%09b%7F"},
      {"two-byte UTF-8", L"\u00e9", L"%C3%A9"},
      {"four-byte UTF-8", L"\U0001F600", L"%F0%9F%98%80"},
      {"last code point", L"\U0010FFFF", L"%F4%8F%BF%BF"},
      {"the e2e name", L"澜启 full (1)+~.zip", L"%E6%BE%9C%E5%90%AF%20full%20%281%29%2B~.zip"},
      {"empty", L"", L""},
      {"lone high surrogate", std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"b", nullptr},
      {"lone low surrogate", std::wstring(L"a") + static_cast<wchar_t>(0xDC00), nullptr},
      {"high surrogate at the end", std::wstring(L"a") + static_cast<wchar_t>(0xDBFF), nullptr},
  };
  for (const Case& c : cases) {
    // The marker shows that a refused name leaves the output alone. An empty name is no refusal:
    // the call succeeds and the output becomes empty.
    std::wstring encoded = L"untouched";
    const bool ok = app::PercentEncodePathSegment(c.name, encoded);
    EXPECT_EQ(ok, c.encoded != nullptr) << c.what;
    EXPECT_EQ(encoded, c.encoded ? c.encoded : L"untouched") << c.what;
  }
}

TEST(InstallLocationsTest, LocalFiles) {
  struct Case {
    std::wstring path;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {app::TempUpdateCfgPath(L"C:\\Users\\u\\AppData\\Local\\Temp\\"),
       L"C:\\Users\\u\\AppData\\Local\\Temp\\qvapp\\update.cfg"},
      {app::TypeCfgPath(L"C:\\Users\\u\\Downloads"), L"C:\\Users\\u\\Downloads\\type.cfg"},
      // The update folder ends with a backslash; no second one is added.
      {app::UpdateDirFile(L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\update\\", app::kUpdateCfgName),
       L"C:\\Users\\u\\AppData\\Roaming\\LanQi_lite\\update\\update.cfg"},
      {app::UpdateDirFile(L"C:\\u\\update", app::kDigestName), L"C:\\u\\update\\md5.txt"},
      {app::PackageArchivePath(L"D:\\Games\\lanqi"), L"D:\\Games\\lanqi\\QVBETA_PACKGE.zip"},
      {app::InstallDirWithSlash(L"D:\\Games\\lanqi"), L"D:\\Games\\lanqi\\"},
      {app::InstallDirWithSlash(L"D:\\"), L"D:\\"},
      {app::PackageDigestPath(L"D:\\Games\\lanqi"), L"D:\\Games\\lanqi\\md5.txt"},
      {app::ClientExePath(L"D:\\Games\\lanqi"), L"D:\\Games\\lanqi\\bin\\lanqi.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path, c.expected);
}

}  // namespace
