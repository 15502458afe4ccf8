#include "app/update_cfg.h"

#include <limits>

#include "app/text_util.h"

namespace app {

UpdateCfg ReadUpdateCfg(const ProfileText& cfg) {
  UpdateCfg result;
  result.appSize = cfg.GetUInt(L"Update", L"AppSize", 0);
  result.forceUpdate = cfg.GetUInt(L"Update", L"ForceUpdate", 0);
  // Versions past INT32_MAX stay the largest version rather than turning negative.
  constexpr std::uint32_t kMaxVersion = std::numeric_limits<std::int32_t>::max();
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

std::wstring ChoosePackageName(std::wstring_view typeZipName, std::wstring_view updateZipPackage) {
  const std::wstring fromType = Trim(typeZipName);
  return fromType.empty() ? Trim(updateZipPackage) : fromType;
}

}  // namespace app
