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
// serverBase + "/update.cfg.sig": the publisher's signature of update.cfg.
std::wstring UpdateCfgSigUrl(std::wstring_view serverBase);
// serverBase + "/zip_packge/" + the package name, percent-encoded
// (PercentEncodePathSegment). The name is one IsPlainPackageName accepts; a
// name that is no valid UTF-16 gives "".
std::wstring PackageUrl(std::wstring_view serverBase, std::wstring_view packageName);

// text as one segment of a URL path: its characters as UTF-8, each byte
// percent-encoded ("%E6", upper-case hex) except the unreserved characters of
// RFC 3986 (A-Z, a-z, 0-9, "-", ".", "_", "~"), which stay as they are. So a
// space is "%20", "+" "%2B", "%" "%25", "?" "%3F", "#" "%23", "/" "%2F". The
// result is ASCII that every transport sends unchanged. False, and out
// untouched, when text is no valid UTF-16 (a lone surrogate; with a 32-bit
// wchar_t, a surrogate or a value past U+10FFFF).
bool PercentEncodePathSegment(std::wstring_view text, std::wstring& out);

// The downloaded update.cfg: tempDir (GetTempPathW, ends with "\") + "qvapp\update.cfg".
std::wstring TempUpdateCfgPath(std::wstring_view tempDir);
// What the log lines of the signature's download call it: the same folder +
// "update.cfg.sig" (held in memory, never written).
std::wstring TempUpdateCfgSigPath(std::wstring_view tempDir);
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
inline constexpr wchar_t kUpdateCfgSigName[] = L"update.cfg.sig";
inline constexpr wchar_t kDigestName[] = L"md5.txt";
inline constexpr wchar_t kVersionIniName[] = L"version.ini";
inline constexpr wchar_t kProductIdName[] = L"productid.xml";
inline constexpr wchar_t kCustomIniName[] = L"custom.ini";

}  // namespace app
