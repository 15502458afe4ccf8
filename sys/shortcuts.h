// Shortcut files of the client: the desktop shortcut, the start-menu group
// and the clean-up of those left by earlier installations, also under
// earlier product names (sys/product_names.h).
#pragma once

#include <string>

#include "sys/desktop_shell_start.h"

// Saves folder\name (a .lnk) through the shell link object: target, working
// directory, icon (only when that file exists) and SW_SHOWNORMAL. An older
// file is overwritten. True when saved.
bool CreateShortcut(const std::wstring& target, const std::wstring& folder, const std::wstring& name,
                    const std::wstring& workingDirectory, const std::wstring& icon, int iconIndex);

// Deletes an existing file and logs the outcome; false (and no line) when
// there is no such file.
bool DeleteFileLogged(const std::wstring& path);
// Deletes folder\澜启股票.lnk without logging.
void DeleteTitleShortcut(const std::wstring& folder);

// Unpins (through shell) and removes what earlier installations left under
// the fixed title.
void RemoveLegacyShortcuts(DesktopShell& shell);
// Replaces <common desktop>\<name>.lnk, removing the old names' shortcuts.
void CreateDesktopShortcut(const std::wstring& installDir);
// Rebuilds the group <common start menu>\<name> with the client and "卸载"
// shortcuts, removing the old names' groups.
void CreateStartMenuShortcuts(const std::wstring& installDir);
