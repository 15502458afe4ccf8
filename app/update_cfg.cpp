/*
 * Reads the settings out of the two configuration texts and picks the package name from them.
 * ReadUpdateCfg and ReadTypeCfgZipName supply the candidates; ChoosePackageName tests each with
 * IsPlainPackageName, type.cfg's first.
 */
#include "app/update_cfg.h"

#include <limits>

#include "app/text_util.h"

namespace app {

UpdateCfg ReadUpdateCfg(const ProfileText& cfg) {
  UpdateCfg result;
  result.appSize = cfg.GetUInt(L"Update", L"AppSize", 0);
  result.forceUpdate = cfg.GetUInt(L"Update", L"ForceUpdate", 0);
  result.zipSha256 = Trim(cfg.GetString(L"Update", L"zip_sha256", L""));
  // Versions past INT32_MAX stay the largest version rather than turning negative.
  constexpr std::uint32_t kMaxVersion = std::numeric_limits<std::int32_t>::max();
  // The same key is read twice: here as a number, and below as text, where a missing key gives
  // "last" instead of 0.
  const std::uint32_t version = cfg.GetUInt(L"Version", L"Version", 0);
  result.version = static_cast<std::int32_t>(version > kMaxVersion ? kMaxVersion : version);
  result.oldNames = cfg.GetString(L"Version", L"OldName", L"");
  result.newName = cfg.GetString(L"Version", L"NewName", L"");
  result.zipPackage = Trim(cfg.GetString(L"Version", L"zip_packge", L""));
  result.verNo = Trim(cfg.GetString(L"Version", L"VerNo", L""));
  result.versionText = Trim(cfg.GetString(L"Version", L"Version", L"last"));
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

PackageChoice ChoosePackageName(std::wstring_view typeZipName, std::wstring_view updateZipPackage) {
  PackageChoice choice;
  const std::wstring fromType = Trim(typeZipName);
  // A plain name here ends the search, so update.cfg's name is not judged and updateRefused stays
  // false.
  if (IsPlainPackageName(fromType)) {
    choice.name = fromType;
    return choice;
  }
  // Only a name that was given and turned down is flagged; an empty one is merely absent. With
  // "a/b.zip" and "lanqi.zip" the choice is "lanqi.zip" with typeRefused set.
  choice.typeRefused = !fromType.empty();
  const std::wstring fromUpdate = Trim(updateZipPackage);
  if (IsPlainPackageName(fromUpdate)) {
    choice.name = fromUpdate;
  } else {
    choice.updateRefused = !fromUpdate.empty();
  }
  return choice;
}

}  // namespace app
