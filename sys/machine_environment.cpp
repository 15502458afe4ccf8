#include "sys/machine_environment.h"

#include <windows.h>

#include <vector>

#include "sys/handles.h"
#include "sys/script_environment.h"

namespace sys {
namespace {

constexpr wchar_t kMachineEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr wchar_t kCurrentVersionKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kProfileListKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr DWORD kLongestValueChars = 32767;  // what an environment value can hold

UniqueRegKey OpenMachineKey(const wchar_t* path) {
  UniqueRegKey key;
  // The 64-bit view: the program folders of the machine, which WOW64 then
  // turns into the x86 ones for a 32-bit interpreter, as for any process.
  ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, key.put());
  return key;
}

// REG_SZ and REG_EXPAND_SZ values only; false for anything else.
bool ReadEntry(HKEY key, const wchar_t* name, EnvironmentEntry& entry) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > kLongestValueChars * sizeof(wchar_t)) {
    return false;
  }
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS) {
    return false;
  }
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  entry.value = std::move(value);
  entry.expand = type == REG_EXPAND_SZ;
  return true;
}

std::vector<EnvironmentEntry> MachineVariables() {
  std::vector<EnvironmentEntry> entries;
  const UniqueRegKey key = OpenMachineKey(kMachineEnvironmentKey);
  if (!key) return entries;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD chars = ARRAYSIZE(name);
    const LONG result = ::RegEnumValueW(key.get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    EnvironmentEntry entry;
    entry.name.assign(name, chars);
    if (ReadEntry(key.get(), entry.name.c_str(), entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

void AddValue(std::vector<EnvironmentEntry>& entries, const wchar_t* name, HKEY key, const wchar_t* valueName) {
  EnvironmentEntry entry;
  entry.name = name;
  if (key != nullptr && ReadEntry(key, valueName, entry)) entries.push_back(std::move(entry));
}

}  // namespace

std::wstring MachineScriptEnvironment() {
  wchar_t windows[MAX_PATH] = {};
  wchar_t system[MAX_PATH] = {};
  const UINT windowsLength = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
  const UINT systemLength = ::GetSystemDirectoryW(system, MAX_PATH);
  if (windowsLength < 3 || windowsLength >= MAX_PATH || systemLength == 0 || systemLength >= MAX_PATH) {
    return std::wstring();
  }
  std::vector<EnvironmentEntry> fixed = {
      {L"SystemRoot", windows},
      {L"SystemDrive", std::wstring(windows, 2)},
      {L"ComSpec", std::wstring(system) + L"\\cmd.exe"},
  };
  const UniqueRegKey folders = OpenMachineKey(kCurrentVersionKey);
  AddValue(fixed, L"ProgramFiles", folders.get(), L"ProgramFilesDir");
  AddValue(fixed, L"ProgramFiles(x86)", folders.get(), L"ProgramFilesDir (x86)");
  AddValue(fixed, L"CommonProgramFiles", folders.get(), L"CommonFilesDir");
  AddValue(fixed, L"CommonProgramFiles(x86)", folders.get(), L"CommonFilesDir (x86)");
  AddValue(fixed, L"ProgramW6432", folders.get(), L"ProgramW6432Dir");
  AddValue(fixed, L"CommonProgramW6432", folders.get(), L"CommonW6432Dir");
  const UniqueRegKey profiles = OpenMachineKey(kProfileListKey);
  AddValue(fixed, L"ProgramData", profiles.get(), L"ProgramData");
  AddValue(fixed, L"ALLUSERSPROFILE", profiles.get(), L"ProgramData");
  AddValue(fixed, L"PUBLIC", profiles.get(), L"Public");
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD computerChars = ARRAYSIZE(computer);
  if (::GetComputerNameW(computer, &computerChars)) fixed.push_back({L"COMPUTERNAME", computer});
  return ScriptEnvironmentBlock(fixed, MachineVariables());
}

}  // namespace sys
