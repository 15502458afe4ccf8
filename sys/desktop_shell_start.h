// Running a program or a shell verb as the signed-in user rather than with
// the installer's administrator rights: through the desktop shell's own
// process, the way installers start the installed program after an elevated
// installation. The installer never falls back to doing it itself: what it
// ran would run elevated, through the user's own settings (their class
// registrations of a verb, say).
#pragma once

#include <string>

enum class DesktopShellResult {
  kDone,     // the shell took it
  kRefused,  // the shell answered with an error
  kNoShell,  // no desktop shell of the signed-in user to ask: explorer not
             // running, another shell, elevated with another account's
             // credentials (the user's shell is not ours to reach)
};

// Asks the desktop shell (the signed-in user's, unelevated) to run verb on
// file with parameters in directory (either may be empty), showing it as
// show (SW_...).
DesktopShellResult RunThroughDesktopShell(const std::wstring& file, const std::wstring& parameters,
                                          const std::wstring& directory, const wchar_t* verb, int show);
