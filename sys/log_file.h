// Process-wide values of the log file and its path.
#pragma once

#include <windows.h>

#include <string>

// "unknown" from program load; the entry point sets "install" first thing.
extern std::wstring g_logName;
// Printed in every line; the installer never assigns them.
extern long g_qvPid;
extern long g_mainPid;

// %APPDATA%\LanQi_lite\logs\misc\<name>_YYYYMMDD.log, fixed on first use.
const std::wstring& GetLogFilePath();
