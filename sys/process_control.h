// The installed client's processes and the package's post-install script.
#pragma once

#include <string>

// True when the client's mutex exists (or cannot be created); the mutex is
// never kept.
bool IsClientRunning();
// Terminates every other process whose main executable's FileDescription
// contains text, logging each, then waits 2 seconds. Nothing (and no wait)
// when none matches or text is empty.
void KillClientProcesses(const std::wstring& text);
// Starts installDir\bin\lanqi.exe -f in installDir\bin unless the client is
// running; the installer's own current directory becomes installDir.
void StartClient(const std::wstring& installDir);
// Runs script.bat in installDir (which ends with a backslash) through the
// system's command interpreter, waits for it and deletes it. False when the
// interpreter could not be started or waited for.
bool RunPostInstallScript(const std::wstring& installDir);
