// Starting a program as the signed-in user rather than with the installer's
// administrator rights: through the desktop shell's own process, the way
// installers start the installed program after an elevated installation.
#pragma once

#include <string>

// Asks the desktop shell (the signed-in user's, unelevated) to open file with
// parameters in directory. False when there is no such shell to ask (none
// running, another shell, a system without the interface) or it refused;
// the caller then starts the program itself.
bool StartThroughDesktopShell(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory);
