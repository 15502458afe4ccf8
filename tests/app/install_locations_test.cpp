#include <gtest/gtest.h>

#include "app/install_locations.h"

namespace {

TEST(InstallLocationsTest, Urls) {
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "GA"), L"https://dl.example.com/LANQI");
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "beta"), L"https://dl.example.com/LANQIbeta");
  EXPECT_EQ(app::ServerBase(L"https://dl.example.com/", "ga"), L"https://dl.example.com/LANQIbeta");
  EXPECT_EQ(app::UpdateCfgUrl(L"https://dl.example.com/LANQI"), L"https://dl.example.com/LANQI/update.cfg");
  EXPECT_EQ(app::PackageUrl(L"https://dl.example.com/LANQI", L"full 6.zip"),
            L"https://dl.example.com/LANQI/zip_packge/full 6.zip");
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
