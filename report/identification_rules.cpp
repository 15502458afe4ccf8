/*
 * Builds the client-information string and picks the campaign number out of a module path, both
 * from their arguments alone.
 */
#include "report/identification_rules.h"

#include "sys/module_name.h"

namespace report {

std::wstring FormatXua(const ClientInfoFields& fields, const XuaMachine& machine, int campaignId) {
  // The number appears twice in CHID: 1024 gives CHID=1024_1024.
  const std::wstring campaign = std::to_wstring(campaignId);
  // VN: the 64-bit number 0, the text "0", the number 0 and an empty text.
  return L"SN=" + fields.field[0] + L"_" + fields.field[1] + L"&VN=0_0_0_" +
         L"&RL=" + std::to_wstring(machine.screenWidth) + L"_" + std::to_wstring(machine.screenHeight) +
         L"&OS=" + std::to_wstring(machine.majorVersion) + L"." + std::to_wstring(machine.minorVersion) + L"." +
         std::to_wstring(machine.buildNumber) + L"&CHID=" + campaign + L"_" + campaign +
         L"&MN=" + fields.field[2] + L"&SDK=" + fields.field[3] + L"&MO=&VC=&RV=";
}

int CampaignIdFromPath(const std::wstring& modulePath) {
  const std::wstring title = sys::FileTitleFromPath(modulePath);
  // Only the first underscore counts; what follows it is parsed as a number.
  const std::size_t underscore = title.find(L'_');
  if (underscore == std::wstring::npos) return kDefaultCampaignId;
  const int number = sys::ParseIntLikeWtoi(title.substr(underscore + 1));
  // A parsed 2050 lies between the two ranges and so becomes 1000.
  if ((number >= 1000 && number <= 1999) || (number >= 2100 && number <= 2999)) return number;
  return kDefaultCampaignId;
}

}  // namespace report
