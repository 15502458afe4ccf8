#include "app/install_locations.h"

#include "app/text_util.h"

namespace app {

std::wstring ChannelFolder(std::string_view channel) { return channel == "GA" ? L"LANQI" : L"LANQIbeta"; }

std::wstring ServerBase(std::wstring_view baseUrl, std::string_view channel) {
  return std::wstring(baseUrl) + ChannelFolder(channel);
}

std::wstring UpdateCfgUrl(std::wstring_view serverBase) {
  return std::wstring(serverBase) + L"/" + kUpdateCfgName;
}

std::wstring PackageUrl(std::wstring_view serverBase, std::wstring_view packageName) {
  return std::wstring(serverBase) + L"/zip_packge/" + std::wstring(packageName);
}

std::wstring TempUpdateCfgPath(std::wstring_view tempDir) {
  return JoinPath(JoinPath(tempDir, L"qvapp"), kUpdateCfgName);
}

std::wstring TypeCfgPath(std::wstring_view moduleDir) { return JoinPath(moduleDir, L"type.cfg"); }

std::wstring UpdateDirFile(std::wstring_view updateDir, std::wstring_view name) { return JoinPath(updateDir, name); }

std::wstring PackageArchivePath(std::wstring_view installDir) { return JoinPath(installDir, L"QVBETA_PACKGE.zip"); }

std::wstring InstallDirWithSlash(std::wstring_view installDir) { return JoinPath(installDir, L""); }

std::wstring PackageDigestPath(std::wstring_view installDir) { return JoinPath(installDir, kDigestName); }

std::wstring ClientExePath(std::wstring_view installDir) { return JoinPath(installDir, L"bin\\lanqi.exe"); }

}  // namespace app
