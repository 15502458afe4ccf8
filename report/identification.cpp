/*
 * Gathers screen size, Windows version and campaign number and hands them to report::FormatXua,
 * then converts the result to the thread's ANSI code page and logs it.
 */
#include "report/identification.h"

#include <windows.h>

#include "sys/module_file.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"

ClientInfoFields g_clientInfoFields;

std::string BuildXua() {
  report::XuaMachine machine;
  machine.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  machine.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  // If the call fails, the three version numbers stay 0 and the text reads OS=0.0.0.
  if (::GetVersionExW(&version)) {
    machine.majorVersion = version.dwMajorVersion;
    machine.minorVersion = version.dwMinorVersion;
    machine.buildNumber = version.dwBuildNumber;
  }
  // Passing 0 forces the lookup in the module's file name.
  int campaign = GetCampaignId(0);
  if (campaign <= 0) campaign = report::kDefaultCampaignId;
  const std::string text = WideToThreadAcp(report::FormatXua(g_clientInfoFields, machine, campaign));
  CPublicFunction::WriteLog("BuildXua|" + text);
  return text;
}

int GetCampaignId(int cached) {
  if (cached != 0) return cached;
  return report::CampaignIdFromPath(GetOwnModulePath());
}
