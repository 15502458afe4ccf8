// Folder removal, the installer's own folder and the version values kept in
// the client's update folder. None of these log or show anything.
#pragma once

#include <string>

// Deletes every entry it can below folder (with or without trailing
// backslash), then the folder. False when the folder cannot be listed.
// Junctions and symbolic links, folder itself included, are removed as links:
// neither routine ever enters one. Every entry is deleted through the handle
// it was checked by, and the folders above it are held meanwhile
// (sys/pinned_path.h); false too when one of those is a link.
bool DeleteDirectoryTree(const std::wstring& folder);
// Like DeleteDirectoryTree, but leaves every entry whose name starts with a
// dot (and so the folders holding one). folder has no trailing backslash.
void RemoveFolderTree(const std::wstring& folder);
// Folder of the running executable, no trailing backslash.
std::wstring GetModuleDir();
// [Version] VerNo of folder + "update.cfg" (folder ends with a backslash), trimmed; "" when missing.
std::wstring ReadUpdateVerNo(const std::wstring& folder);
// [Version] Version of folder + "\update.cfg", trimmed; "last" when missing.
std::wstring ReadUpdateVersion(const std::wstring& folder);
// [VersionInfo] CurrentVersion = version (or ReadUpdateVersion when empty) in
// folder + "\version.ini", written through sys::WriteUserProfileString.
void WriteCurrentVersion(const std::wstring& folder, std::wstring version);
