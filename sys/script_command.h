// The command line that runs the package's post-install script. No Windows
// API, so the rule is tested on the host as a table.
#pragma once

#include <string>

namespace sys {

// "INTERPRETER" /d /e:on /v:off /c ""SCRIPT"", or "" when script cannot be
// passed safely. /d: the per-user AutoRun commands, which any program of the
// user can set, are not run with our rights. /e:on: the script's commands
// mean what they mean everywhere, whatever the user's EnableExtensions says.
// /v:off: a "!" in the path stays text whatever the user's registry says. The script goes by its full path,
// so the interpreter never searches the current folder or PATH. The outer
// quotes are the ones /c strips; the inner ones keep spaces, "&" and
// parentheses literal. "%" would still be expanded on the command line and
// a quote cannot be escaped at all, so a path holding either gives "".
std::wstring PostInstallScriptCommandLine(const std::wstring& interpreter, const std::wstring& script);

}  // namespace sys
