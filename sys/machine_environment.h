// The post-install script's environment as this machine defines it, read
// from the system and HKEY_LOCAL_MACHINE only (sys/script_environment.h).
#pragma once

#include <string>

namespace sys {

// The CreateProcessW block (CREATE_UNICODE_ENVIRONMENT); "" when the
// system's own folder cannot be read, and the script is then not run.
std::wstring MachineScriptEnvironment();

}  // namespace sys
