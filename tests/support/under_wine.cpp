/*
 * Tells Wine from Windows by the wine_get_version export, which Windows' ntdll.dll lacks.
 */
#include "tests/support/under_wine.h"

#include <windows.h>

namespace testing_support {

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace testing_support
