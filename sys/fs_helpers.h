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
// [VersionInfo] CurrentVersion = version in folder + "\version.ini", written
// through sys::WriteUserProfileString.
void WriteCurrentVersion(const std::wstring& folder, const std::wstring& version);
