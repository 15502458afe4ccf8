// The server's update.cfg and the optional type.cfg next to the installer,
// and the choice of the package name. Both files come from outside the
// program; they are read as ProfileText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "app/package_digest.h"
#include "app/profile_text.h"

namespace app {

// Every key of update.cfg the installer reads, with its default.
struct UpdateCfg {
  std::uint32_t appSize = 0;      // [Update] AppSize: megabytes the client needs
  std::uint32_t forceUpdate = 0;  // [Update] ForceUpdate: read, no effect
  std::wstring zipSha256;         // [Update] zip_sha256: the package's SHA-256, trimmed
  // What a signed update.cfg says of itself (trust/update_trust.h), trimmed.
  std::wstring serial;            // [Update] Serial
  std::wstring expires;           // [Update] Expires
  std::int32_t version = 0;       // [Version] Version as a number (0 to INT32_MAX)
  std::wstring oldNames;          // [Version] OldName: former names joined by "|"
  std::wstring newName;           // [Version] NewName: display name
  // Read by the package thread and the finishing step: trimmed.
  std::wstring zipPackage;         // [Version] zip_packge
  std::wstring verNo;              // [Version] VerNo
  std::wstring versionText = L"last";  // [Version] Version as text
  // [Packages] NAME=SHA256: the digests of the packages type.cfg may pick,
  // in the file's order, trimmed.
  struct Package {
    std::wstring name;
    std::wstring sha256;
  };
  std::vector<Package> packages;
};

UpdateCfg ReadUpdateCfg(const ProfileText& cfg);

// update.cfg as received over TLS: every decision is taken from these bytes,
// held in memory; the copies on disk are for the client and never read back.
struct ReceivedUpdateCfg {
  std::string bytes;
  UpdateCfg cfg;  // what the bytes say
};
// update.cfg is a few hundred bytes; a larger body is refused.
inline constexpr std::size_t kUpdateCfgMaxBytes = 1 << 20;

// [type] zipname of type.cfg, trimmed; "" when missing.
std::wstring ReadTypeCfgZipName(const ProfileText& cfg);

// A name the package URL may end with: any one file name the server can
// hold (Chinese, spaces, "+", "(1)", "~", "%", "#", ...), which PackageUrl
// percent-encodes, so that it stays one segment of the path. Refused is only
// what could change the request or is no name: "", "." and "..", a "/" or
// "\\", a control character (below U+0020, and U+007F), invalid UTF-16 (a
// lone surrogate), more than kPackageNameMaxChars UTF-16 code units.
bool IsPlainPackageName(std::wstring_view name);
inline constexpr std::int64_t kPackageNameMaxChars = 259;

// Why a run cannot download the package it chose.
enum class PackageStop {
  kNone,             // download the name, checked against its digest when it has one
  kNoName,           // neither file names a plain package: "服务器配置异常！"
  kDigestMalformed,  // the package's digest is there but no SHA-256: the same
  kDigestMissing,    // a signed update.cfg gives the package no digest: the same
};

struct PackageChoice {
  std::wstring name;
  DigestSetting digest = DigestSetting::kAbsent;
  PackageDigest sha256 = {};    // for kPresent
  std::wstring digestKey;       // where update.cfg gives it: "zip_sha256" or "[Packages] NAME"
  std::wstring digestText;      // as written there
  bool typeRefused = false;     // type.cfg named something that is no plain name
  bool updateRefused = false;   // so did update.cfg's zip_packge
  bool typeWithoutDigest = false;  // type.cfg's name, passed over: the signed update.cfg gives it no digest
  PackageStop stop = PackageStop::kNoName;
};

// The package a run downloads and the digest it is checked against.
// typeZipName (pass "" when type.cfg does not exist) when it is a plain
// name, else update.cfg's zip_packge when that is one; both are trimmed
// first, and a refused name counts as empty. zip_packge is checked against
// zip_sha256, any other name against its [Packages] entry; a package without
// one is not checked. digestRequired (a build with keys, whose update.cfg
// was signed): type.cfg's name is taken only with its digest, and a package
// without one stops the run.
PackageChoice ChoosePackage(std::wstring_view typeZipName, const UpdateCfg& cfg, bool digestRequired);

}  // namespace app
