// The installed client's processes and the package's post-install script.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "sys/desktop_shell_start.h"

// True when the client's mutex exists (or cannot be created); the mutex is
// never kept.
bool IsClientRunning();
// Terminates every other process whose main executable's FileDescription
// contains text, logging each, then waits 2 seconds. Nothing (and no wait)
// when none matches or text is empty.
void KillClientProcesses(const std::wstring& text);
// Starts installDir\bin\lanqi.exe -f in installDir\bin unless the client is
// running, only through the desktop shell (shell) as the signed-in user, and only
// when the file is a plain one reached through installFolder (installDir,
// held: sys/install_folder.h). Where there is no such shell it is not
// started at all (the person starts it from its shortcut); the log says
// which. The installer's own current directory becomes installDir.
void StartClient(DesktopShell& shell, HANDLE installFolder, const std::wstring& installDir);
// Runs installDir + "script.bat" (installDir ends with a backslash, its
// folder is held as installFolder) through the system's command
// interpreter, by its full path, with installDir as the working folder and
// the machine's environment (sys/script_environment.h), waits for it and
// deletes it. Only a plain file reached through installFolder, which the
// path still names, is run, never a folder or a link. True when it ran, or
// when there is no script; false when it was not such a file or the
// interpreter could not be started or waited for (the script then stays).
// waitForScript waits for the interpreter's process (true once it has
// ended); by default a plain wait.
using ProcessWait = std::function<bool(HANDLE process)>;
bool RunPostInstallScript(HANDLE installFolder, const std::wstring& installDir, const ProcessWait& waitForScript = {});
