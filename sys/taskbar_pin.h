// Taskbar pinning through the shell verbs "taskbarpin" and "taskbarunpin",
// offered on Windows 6.0 to 6.3 only. The verbs run in the signed-in user's
// desktop shell, never in the elevated installer (sys/desktop_shell_start.h);
// where there is none, or on another Windows version, they do not run at
// all, and the log says which.
#pragma once

#include <string>

#include "sys/desktop_shell_start.h"

// The Windows version from RtlGetNtVersionNumbers is one that gets the pin
// (sys/taskbar_version.h); the main window hides its taskbar option otherwise.
bool IsTaskbarPinSupported();

// Pins an existing shortcut; logs the route and the outcome. True when the
// desktop shell took it.
bool PinToTaskbar(DesktopShell& shell, const std::wstring& shortcutPath);
// Unpins the shortcut (a missing one fails without asking the shell), logs
// the route and the outcome and, when deleteFile is set, deletes the file
// whatever the outcome.
bool UnpinFromTaskbar(DesktopShell& shell, const std::wstring& shortcutPath, bool deleteFile);

// Unpins quickLaunch\<name>.lnk and deletes it, then unpins commonDesktop\<name>.lnk.
void UnpinNamedShortcuts(DesktopShell& shell, const std::wstring& quickLaunch, const std::wstring& commonDesktop,
                         const std::wstring& name);

// On a version that gets the pin: unpins the old names' and the current
// name's shortcuts (Quick Launch copies deleted, desktop copies kept), then
// pins the common desktop shortcut.
void PinClientToTaskbar(DesktopShell& shell);
