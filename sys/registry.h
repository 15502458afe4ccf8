// What the installer keeps in the registry on its own account: the uninstall
// entry, the autostart value, the compatibility-assistant mark, the highest
// update.cfg Serial accepted, and the lookups of an earlier installation. Keys are opened without WOW64 flags;
// where a path has a Wow6432Node variant, that one is tried first. Nothing
// here writes to the log.
#pragma once

#include <string>

// Uninstall entry {4C2E91B7-...} with DisplayName, DisplayIcon, DisplayVersion
// (when not empty), EstimatedSize (when not 0), UninstallString (DisplayIcon
// too: "installDir\uninstall.exe" in quotes, as Windows expects), Publisher,
// OriProductID, PublishVersion (scrambled versionText) and InstallFileName,
// after deleting an older entry. 1 when written, 0 when no parent key opens
// or the entry cannot be created.
int WriteUninstallEntry(const std::wstring& installDir, const std::wstring& displayVersion,
                        const std::wstring& versionText, const std::wstring& installFileName,
                        unsigned long estimatedSizeKiB);

// Run value "LanQiLite_Starter" = "<installDir>\bin\lanqi.exe", quotes included.
void SetAutoStart(const std::wstring& installDir);

// REG_DWORD 1 named after the installer's path under the Persisted key of the
// compatibility assistant, only when that key exists. True when it opened.
bool MarkPcaPersisted();

// The highest Serial of a signed update.cfg this machine has accepted from a
// channel's folder on the server ("LANQI", "LANQIbeta": each counts on its
// own): REG_QWORD "AcceptedSerial" of HKLM\SOFTWARE\LanQi_lite\Setup\FOLDER
// (in this process's registry view), a key only administrators can write,
// so that no program of the user's can lower it. 0 when none is stored.
unsigned long long ReadAcceptedUpdateSerial(const std::wstring& channelFolder);
// Raises it to serial; false when the key cannot be made or written.
bool StoreAcceptedUpdateSerial(const std::wstring& channelFolder, unsigned long long serial);

// UninstallString of an installed client; false and "" when none is found.
bool GetInstalledUninstallString(std::wstring& uninstallString);
// The stored (scrambled) PublishVersion, or "".
std::wstring GetInstalledPublishVersion();
// The installed version text, or "" when none is stored or it is not readable.
std::wstring GetInstalledVersion();
