// The environment the package's post-install script runs with. The script
// runs elevated, and the user's own environment (PATH, PATHEXT, windir,
// ComSpec, __COMPAT_LAYER, ...) could steer every bare command in it: it gets
// the machine's defaults instead. No Windows API, so the rule is tested on
// the host as a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct EnvironmentEntry {
  std::wstring name;
  std::wstring value;
  bool expand = false;  // REG_EXPAND_SZ: %NAME% stands for another entry
};

// text with every %NAME% of a known entry replaced by its value (names
// compared without case); an unknown or unterminated one stays as it is, as
// the system leaves it.
std::wstring ExpandEntries(std::wstring_view text, const std::vector<EnvironmentEntry>& known);

// The block for CreateProcessW (CREATE_UNICODE_ENVIRONMENT): "NAME=VALUE\0"
// for each entry, sorted by name without case, then one more "\0". system
// comes first, then the machine's variables (HKLM ...\Session
// Manager\Environment: Path, PATHEXT, windir, TEMP, OS, PROCESSOR_*, ...); a
// name takes its first value only. system is what the Windows layer reads
// from the system itself: SystemRoot, SystemDrive, ComSpec, the program
// folders (ProgramFiles, CommonProgramFiles, their (x86) and W6432 forms),
// ProgramData, ALLUSERSPROFILE, PUBLIC, COMPUTERNAME. No per-user variable
// (USERPROFILE, APPDATA, the user's TEMP): a script writing there with our
// rights would write into folders the user controls.
// Expandable values are expanded against the system entries and the
// machine's plain ones. An entry with an empty name or value, a name with
// "=" or a NUL anywhere is left out.
std::wstring ScriptEnvironmentBlock(const std::vector<EnvironmentEntry>& system,
                                    const std::vector<EnvironmentEntry>& machine);

}  // namespace sys
