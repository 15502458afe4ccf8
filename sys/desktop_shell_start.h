// Running a program or a shell verb as the signed-in user rather than with
// the installer's administrator rights: through the desktop shell's own
// process, the way installers start the installed program after an elevated
// installation. The installer never falls back to doing it itself: what it
// ran would run elevated, through the user's own settings (their class
// registrations of a verb, say).
#pragma once

#include <string>

#include "sys/handles.h"

struct IShellDispatch2;

enum class DesktopShellResult {
  kDone,     // the shell took it
  kRefused,  // the shell answered with an error
  kNoShell,  // no desktop shell of the signed-in user to ask: explorer not
             // running, another shell, elevated with another account's
             // credentials (the user's shell is not ours to reach)
};

// The signed-in user's desktop shell (unelevated), found once for several
// requests: finding it takes a handful of calls into explorer (some 80 ms
// under Wine), a request one. Used on the thread that made it (its COM
// apartment). A shell that went away meanwhile (explorer restarted) is
// looked for again, once per request.
class DesktopShell {
 public:
  DesktopShell();
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // Looks for the shell now, while nothing waits for it, rather than at the
  // first request; once for the object.
  void Find();
  // Asks the shell to run verb on file with parameters in directory (either
  // may be empty), showing it as show (SW_...).
  DesktopShellResult Run(const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                         const wchar_t* verb, int show);

 private:
  void Look();

  sys::ComPtr<IShellDispatch2> shell_;
  bool looked_ = false;
};
