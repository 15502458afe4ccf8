#include "app/update_cfg.h"

#include <limits>

#include "app/text_util.h"

namespace app {

UpdateCfg ReadUpdateCfg(const ProfileText& cfg) {
  UpdateCfg result;
  result.appSize = cfg.GetUInt(L"Update", L"AppSize", 0);
  result.forceUpdate = cfg.GetUInt(L"Update", L"ForceUpdate", 0);
  result.zipSha256 = Trim(cfg.GetString(L"Update", L"zip_sha256", L""));
  result.serial = Trim(cfg.GetString(L"Update", L"Serial", L""));
  result.expires = Trim(cfg.GetString(L"Update", L"Expires", L""));
  // Versions past INT32_MAX stay the largest version rather than turning negative.
  constexpr std::uint32_t kMaxVersion = std::numeric_limits<std::int32_t>::max();
  const std::uint32_t version = cfg.GetUInt(L"Version", L"Version", 0);
  result.version = static_cast<std::int32_t>(version > kMaxVersion ? kMaxVersion : version);
  result.oldNames = cfg.GetString(L"Version", L"OldName", L"");
  result.newName = cfg.GetString(L"Version", L"NewName", L"");
  result.zipPackage = Trim(cfg.GetString(L"Version", L"zip_packge", L""));
  result.verNo = Trim(cfg.GetString(L"Version", L"VerNo", L""));
  result.versionText = Trim(cfg.GetString(L"Version", L"Version", L"last"));
  for (const std::wstring& name : cfg.KeysWithValues(L"Packages")) {
    result.packages.push_back({name, Trim(cfg.GetString(L"Packages", name, L""))});
  }
  return result;
}

std::wstring ReadTypeCfgZipName(const ProfileText& cfg) { return Trim(cfg.GetString(L"type", L"zipname", L"")); }

bool IsPlainPackageName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  const std::int64_t length = Utf16Length(name);  // -1: no valid UTF-16
  if (length < 0 || length > kPackageNameMaxChars) return false;
  for (const wchar_t c : name) {
    if (c == L'/' || c == L'\\' || static_cast<std::uint32_t>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

namespace {

// The digest update.cfg gives a package name; false when it gives none.
bool DigestOf(const UpdateCfg& cfg, const std::wstring& name, PackageChoice& choice) {
  if (name == Trim(cfg.zipPackage)) {
    choice.digestKey = L"zip_sha256";
    choice.digestText = cfg.zipSha256;
    return !cfg.zipSha256.empty();
  }
  for (const UpdateCfg::Package& package : cfg.packages) {
    if (!EqualsIgnoreAsciiCase(package.name, name)) continue;
    choice.digestKey = L"[Packages] " + package.name;
    choice.digestText = package.sha256;
    return !package.sha256.empty();
  }
  choice.digestKey.clear();
  choice.digestText.clear();
  return false;
}

void Take(PackageChoice& choice, const std::wstring& name, bool digestRequired) {
  choice.name = name;
  choice.digest = ParsePackageDigest(choice.digestText, choice.sha256);
  if (choice.digest == DigestSetting::kMalformed) {
    choice.stop = PackageStop::kDigestMalformed;
  } else if (choice.digest == DigestSetting::kAbsent && digestRequired) {
    choice.stop = PackageStop::kDigestMissing;
  } else {
    choice.stop = PackageStop::kNone;
  }
}

}  // namespace

PackageChoice ChoosePackage(std::wstring_view typeZipName, const UpdateCfg& cfg, bool digestRequired) {
  PackageChoice choice;
  const std::wstring fromType = Trim(typeZipName);
  if (IsPlainPackageName(fromType)) {
    if (DigestOf(cfg, fromType, choice) || !digestRequired) {
      Take(choice, fromType, digestRequired);
      return choice;
    }
    choice.typeWithoutDigest = true;
  } else {
    choice.typeRefused = !fromType.empty();
  }
  const std::wstring fromUpdate = Trim(cfg.zipPackage);
  if (!IsPlainPackageName(fromUpdate)) {
    choice.updateRefused = !fromUpdate.empty();
    return choice;
  }
  DigestOf(cfg, fromUpdate, choice);
  Take(choice, fromUpdate, digestRequired);
  return choice;
}

}  // namespace app
