#include "sys/registry.h"

#include <windows.h>

#include "lanqi_settings.h"
#include "sys/handles.h"
#include "sys/module_file.h"
#include "sys/product_names.h"
#include "sys/registry_value.h"
#include "sys/version_text.h"

namespace {

constexpr wchar_t kUninstallParentWow64[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kUninstallParentPlain[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kProductKeyName[] = L"{4C2E91B7-6A0D-4F58-B3E1-9D7A05C62F13}";
constexpr wchar_t kRunKeyWow64[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunKeyPlain[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValueName[] = L"LanQiLite_Starter";
constexpr wchar_t kPersistedKey[] =
    L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Persisted";
constexpr wchar_t kPublisher[] = L"澄远";
constexpr wchar_t kSetupKey[] = L"SOFTWARE\\LanQi_lite\\Setup\\";
constexpr wchar_t kAcceptedSerialName[] = L"AcceptedSerial";
constexpr REGSAM kWriteAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;  // 0x2001F

sys::UniqueRegKey OpenKey(HKEY root, const wchar_t* path, REGSAM access) {
  sys::UniqueRegKey key;
  // After a failed open the returned key tests false, which is what the callers' fallback to the
  // next path depends on.
  if (::RegOpenKeyExW(root, path, 0, access, key.put()) != ERROR_SUCCESS) key.reset();
  return key;
}

// Without a WOW64 bit in the parent's access, RegDeleteKeyExW deletes in the
// same view RegDeleteKeyW would; it is missing before Vista x64.
void DeleteSubKey(HKEY parent, const wchar_t* name) {
  using DeleteKeyEx = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
  // The step through void* lets the FARPROC be cast to another function type without a compiler
  // warning about mismatched signatures.
  const auto deleteKeyEx = reinterpret_cast<DeleteKeyEx>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyExW")));
  if (deleteKeyEx != nullptr) {
    deleteKeyEx(parent, name, 0, 0);
  } else {
    ::RegDeleteKeyW(parent, name);
  }
}

// The entry's value, from the Wow6432Node variant, else from the plain one.
std::wstring ReadEntryValue(const wchar_t* name) {
  for (const wchar_t* parent : {kUninstallParentWow64, kUninstallParentPlain}) {
    const std::wstring path = std::wstring(parent) + kProductKeyName;
    const sys::UniqueRegKey key = OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
    const std::wstring text = key ? sys::ReadStringValue(key.get(), name) : std::wstring();
    // An empty value counts as missing, so an entry under Wow6432Node that lacks this value still
    // lets the plain one answer. Two values may therefore come from different entries.
    if (!text.empty()) return text;
  }
  return std::wstring();
}

}  // namespace

int WriteUninstallEntry(const std::wstring& installDir, const std::wstring& displayVersion,
                        const std::wstring& versionText, const std::wstring& installFileName,
                        unsigned long estimatedSizeKiB) {
  const std::wstring displayName = g_productName;
  // parentPath follows whichever parent opens, and entryPath is built from it later, so the
  // deletion and the new entry concern the same place.
  const wchar_t* parentPath = kUninstallParentWow64;
  sys::UniqueRegKey parent = OpenKey(HKEY_LOCAL_MACHINE, parentPath, KEY_READ);
  if (!parent) {
    parentPath = kUninstallParentPlain;
    parent = OpenKey(HKEY_LOCAL_MACHINE, parentPath, KEY_READ);
    if (!parent) return 0;
  }
  DeleteSubKey(parent.get(), kProductKeyName);  // a key that stays is reused
  // The parent served only the deletion; the entry is created by its full path from
  // HKEY_LOCAL_MACHINE.
  parent.reset();

  const std::wstring entryPath = std::wstring(parentPath) + kProductKeyName;
  sys::UniqueRegKey entry;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, entryPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kWriteAccess,
                        nullptr, entry.put(), nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  // Quoted: unquoted, a path with spaces would let "C:\Program.exe" run.
  const std::wstring uninstaller = L"\"" + installDir + L"\\uninstall.exe\"";
  sys::WriteStringValue(entry.get(), L"DisplayName", displayName);
  sys::WriteStringValue(entry.get(), L"DisplayIcon", uninstaller);
  // An empty version or a zero size leaves its value out altogether. Deleting the older key first
  // is what keeps a previous installation's value from standing in for it.
  if (!displayVersion.empty()) sys::WriteStringValue(entry.get(), L"DisplayVersion", displayVersion);
  if (estimatedSizeKiB != 0) sys::WriteDwordValue(entry.get(), L"EstimatedSize", estimatedSizeKiB);
  sys::WriteStringValue(entry.get(), L"UninstallString", uninstaller);
  sys::WriteStringValue(entry.get(), L"Publisher", kPublisher);
  sys::WriteDwordValue(entry.get(), L"OriProductID", static_cast<DWORD>(g_productId));
  sys::WriteStringValue(entry.get(), L"PublishVersion", EncryptVersionText(versionText));
  sys::WriteStringValue(entry.get(), L"InstallFileName", installFileName);
  return 1;
}

void SetAutoStart(const std::wstring& installDir) {
  // The quotes keep a path with spaces in one piece: C:\Program Files\lanqi gives "C:\Program
  // Files\lanqi\bin\lanqi.exe" as the stored text.
  const std::wstring command = L"\"" + installDir + L"\\bin\\lanqi.exe\"";
  sys::UniqueRegKey run = OpenKey(HKEY_LOCAL_MACHINE, kRunKeyWow64, kWriteAccess);
  // The first key is asked for with write access, so one that exists but refuses writing also
  // leads to the plain key.
  if (!run) run = OpenKey(HKEY_LOCAL_MACHINE, kRunKeyPlain, kWriteAccess);
  if (!run) return;
  ::RegDeleteValueW(run.get(), kRunValueName);
  sys::WriteStringValue(run.get(), kRunValueName, command);
}

bool MarkPcaPersisted() {
  // Opened and not created: a user without this key gets neither key nor value. It lies in
  // HKEY_CURRENT_USER, so the mark belongs to the account the installer runs under.
  const sys::UniqueRegKey persisted = OpenKey(HKEY_CURRENT_USER, kPersistedKey, kWriteAccess);
  if (!persisted) return false;
  sys::WriteDwordValue(persisted.get(), GetOwnModulePath().c_str(), 1);
  return true;
}

unsigned long long ReadAcceptedUpdateSerial(const std::wstring& channelFolder) {
  const std::wstring path = kSetupKey + channelFolder;
  const sys::UniqueRegKey key = OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), KEY_QUERY_VALUE);
  unsigned long long serial = 0;
  if (!key || !sys::ReadQwordValue(key.get(), kAcceptedSerialName, serial)) return 0;
  return serial;
}

bool StoreAcceptedUpdateSerial(const std::wstring& channelFolder, unsigned long long serial) {
  const std::wstring path = kSetupKey + channelFolder;
  sys::UniqueRegKey key;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return sys::WriteQwordValue(key.get(), kAcceptedSerialName, serial) == ERROR_SUCCESS;
}

bool GetInstalledUninstallString(std::wstring& uninstallString) {
  uninstallString = ReadEntryValue(L"UninstallString");
  return !uninstallString.empty();
}

std::wstring GetInstalledPublishVersion() { return ReadEntryValue(L"PublishVersion"); }

std::wstring GetInstalledVersion() {
  const std::wstring stored = GetInstalledPublishVersion();
  // An empty stored text is answered here and does not reach DecryptVersionText.
  return stored.empty() ? std::wstring() : DecryptVersionText(stored);
}
