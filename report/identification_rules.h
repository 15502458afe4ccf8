// The client-information string of the install report and the campaign
// number taken from the installer's file name. No Windows API; the sources
// of the values are in report/identification.h.
#pragma once

#include <string>

// Six texts the installer leaves empty; the string uses the first four.
struct ClientInfoFields {
  std::wstring field[6];
};

namespace report {

// What the string says about the machine.
struct XuaMachine {
  int screenWidth = 0;
  int screenHeight = 0;
  unsigned long majorVersion = 0;
  unsigned long minorVersion = 0;
  unsigned long buildNumber = 0;
};

inline constexpr int kDefaultCampaignId = 1000;

// "SN=<f0>_<f1>&VN=0_0_0_&RL=<w>_<h>&OS=<major>.<minor>.<build>&CHID=<c>_<c>
// &MN=<f2>&SDK=<f3>&MO=&VC=&RV=" (one line).
std::wstring FormatXua(const ClientInfoFields& fields, const XuaMachine& machine, int campaignId);

// The number after the first "_" of the file title (setup_1024.exe: 1024)
// when it lies in 1000-1999 or 2100-2999; kDefaultCampaignId otherwise.
int CampaignIdFromPath(const std::wstring& modulePath);

}  // namespace report
