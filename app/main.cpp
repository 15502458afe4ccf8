// Entry point of the installer.
#include <windows.h>

#include "app/dll_safety.h"
#include "sys/log_file.h"
#include "sys/public_function.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  app::RestrictDllSearchToSystem();  // before anything can load a DLL
  g_logName = L"install";  // before any line is written
  CPublicFunction::WriteLog("[wWinMain] installer start");
  return 0;
}
