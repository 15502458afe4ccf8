#include "app/dll_safety.h"

#include <windows.h>
#include <delayimp.h>

#include <string>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace app {
namespace {

// A DLL the system directory does not give: the helper's own exception, raised
// here, because a null return would make the helper LoadLibraryA(name), which
// searches the program's folder. Should a handler continue anyway, the helper
// gets the program's own module, which exports nothing, never a name to search.
FARPROC RefuseDll(PDelayLoadInfo info, DWORD error) {
  info->dwLastError = error;
  ULONG_PTR arguments[] = {reinterpret_cast<ULONG_PTR>(info)};
  ::RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, arguments);
  return reinterpret_cast<FARPROC>(::GetModuleHandleW(nullptr));
}

// Delay-load notification: load the DLL ourselves from the system directory,
// so the helper's own LoadLibraryA(name) never searches the program's folder.
// The module stays loaded for the life of the process, as the helper expects.
FARPROC WINAPI LoadFromSystemDirectory(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliNotePreLoadLibrary || info == nullptr) return nullptr;
  if (info->szDll == nullptr) return RefuseDll(info, ERROR_INVALID_PARAMETER);
  wchar_t system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return RefuseDll(info, ::GetLastError());
  std::wstring path(system, length);
  path += L'\\';
  for (const char* c = info->szDll; *c != '\0'; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // Its own dependencies are searched from the system directory too. Where
  // the altered search is refused next to the default directories, those
  // are the system directory already.
  HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) module = ::LoadLibraryExW(path.c_str(), nullptr, 0);
  if (module == nullptr) return RefuseDll(info, ::GetLastError());
  return reinterpret_cast<FARPROC>(module);
}

// Failure hook: no second chance by name. Null makes the helper raise its
// exception.
FARPROC WINAPI NoFallback(unsigned, PDelayLoadInfo) { return nullptr; }

}  // namespace

void LoadDelayedDllsFromSystemDirectory() {
  __pfnDliNotifyHook2 = &LoadFromSystemDirectory;
  __pfnDliFailureHook2 = &NoFallback;
}

bool RestrictDllSearchToSystem() {
  LoadDelayedDllsFromSystemDirectory();
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  ::SetDllDirectoryW(L"");  // at least not the current directory
  return false;
}

bool EnforceRedirectionTrust() {
  // Looked up at run time: the calls and the policy are newer than some
  // systems and headers. 16 is ProcessRedirectionTrustPolicy; bit 0 of its
  // flags EnforceRedirectionTrust.
  constexpr int kRedirectionTrustPolicy = 16;
  constexpr DWORD kEnforceRedirectionTrust = 0x1;
  using SetMitigationPolicyFn = BOOL(WINAPI*)(int, PVOID, SIZE_T);
  using GetMitigationPolicyFn = BOOL(WINAPI*)(HANDLE, int, PVOID, SIZE_T);
  const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  const auto setPolicy = reinterpret_cast<SetMitigationPolicyFn>(
      reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetProcessMitigationPolicy")));
  const auto getPolicy = reinterpret_cast<GetMitigationPolicyFn>(
      reinterpret_cast<void*>(::GetProcAddress(kernel32, "GetProcessMitigationPolicy")));
  if (setPolicy == nullptr || getPolicy == nullptr) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return false;
  }
  DWORD flags = kEnforceRedirectionTrust;
  if (!setPolicy(kRedirectionTrustPolicy, &flags, sizeof(flags))) return false;
  // Read back: a system that accepts the call without knowing the policy
  // (Wine answers success) must not pass for one that enforces it.
  flags = 0;
  if (!getPolicy(::GetCurrentProcess(), kRedirectionTrustPolicy, &flags, sizeof(flags))) return false;
  if (flags & kEnforceRedirectionTrust) return true;
  ::SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

}  // namespace app
