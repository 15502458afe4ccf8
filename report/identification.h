// How the installer describes itself and the machine in the install report.
#pragma once

#include <string>

#include "report/identification_rules.h"

// Left empty by the installer; fields 0 to 3 go into the string.
extern ClientInfoFields g_clientInfoFields;

// The client-information string from the screen size, the version that
// GetVersionExW reports and the campaign number, in the calling thread's
// ANSI code page; also logged as "BuildXua|<string>".
std::string BuildXua();

// cached when it is not 0; otherwise the campaign number in the installer's
// file name (report::CampaignIdFromPath), 1000 when there is none.
int GetCampaignId(int cached);
