/*
 * Asks Windows for the running program's path and cuts the bare title from it.
 */
#include "sys/module_file.h"

#include <windows.h>

#include "sys/module_name.h"

std::wstring GetOwnModulePath() {
  wchar_t buffer[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return buffer;
}

std::wstring GetOwnFileTitle() { return sys::FileTitleFromPath(GetOwnModulePath()); }
