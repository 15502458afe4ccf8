// Where the installer fetches from and writes to: download URLs and the local
// files of the version information, the package and the client.
#pragma once

#include <string>
#include <string_view>

namespace app {

// "LANQI" for the channel "GA" (exactly), "LANQIbeta" for any other.
std::wstring ChannelFolder(std::string_view channel);
// strServerBase: base URL (ending with "/") + channel folder, no final slash.
std::wstring ServerBase(std::wstring_view baseUrl, std::string_view channel);

// serverBase + "/update.cfg".
std::wstring UpdateCfgUrl(std::wstring_view serverBase);
// serverBase + "/zip_packge/" + package name.
std::wstring PackageUrl(std::wstring_view serverBase, std::wstring_view packageName);

// The downloaded update.cfg: tempDir (GetTempPathW, ends with "\") + "qvapp\update.cfg".
std::wstring TempUpdateCfgPath(std::wstring_view tempDir);
// type.cfg in the installer's own folder.
std::wstring TypeCfgPath(std::wstring_view moduleDir);
// A file of the client's update folder: update.cfg, md5.txt, version.ini,
// productid.xml, custom.ini.
std::wstring UpdateDirFile(std::wstring_view updateDir, std::wstring_view name);

// installDir + "\QVBETA_PACKGE.zip".
std::wstring PackageArchivePath(std::wstring_view installDir);
// installDir + "\": where the package is extracted and the script runs.
std::wstring InstallDirWithSlash(std::wstring_view installDir);
// installDir + "\md5.txt", moved to the update folder after extraction.
std::wstring PackageDigestPath(std::wstring_view installDir);
// installDir + "\bin\lanqi.exe": must exist after extraction.
std::wstring ClientExePath(std::wstring_view installDir);

inline constexpr wchar_t kUpdateCfgName[] = L"update.cfg";
inline constexpr wchar_t kDigestName[] = L"md5.txt";
inline constexpr wchar_t kVersionIniName[] = L"version.ini";
inline constexpr wchar_t kProductIdName[] = L"productid.xml";
inline constexpr wchar_t kCustomIniName[] = L"custom.ini";

}  // namespace app
