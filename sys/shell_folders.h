// Shell folders the installer puts shortcuts into, and the default install
// directory. Results have no trailing backslash; "" means not available.
#pragma once

#include <string>

std::wstring GetDesktopDir();      // the user's desktop
std::wstring GetQuickLaunchDir();  // application data + "\Microsoft\Internet Explorer\Quick Launch"
std::wstring GetStartMenuDir();    // the user's start menu
// kind 0: the user's programs; 1: the user's start menu; else the common programs.
std::wstring GetProgramsDir(int kind);
std::wstring GetCommonDesktopDirectory();  // the shell's common desktop
// "Common Desktop" from the registry; GetDesktopDir when missing or not writable.
std::wstring GetCommonDesktopDir();
// "Common Start Menu" from the registry; GetQuickLaunchDir (not the user's start
// menu) when missing or not writable.
std::wstring GetCommonStartMenuDir();
// A value of HKLM ...\Explorer\Shell Folders, the plain key before Wow6432Node.
std::wstring GetShellFolderFromRegistry(const std::wstring& valueName);
// Program Files (x86 on 64-bit Windows for a 32-bit process) + "\lanqi".
std::wstring GetDefaultInstallDir();
