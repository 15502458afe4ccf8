// The installer runs elevated, often from a Downloads folder that anyone can
// drop files into: no DLL may come from its own folder or the current one.
#pragma once

namespace app {

// First thing in wWinMain, before anything can load a DLL. Restricts the
// process's DLL search to the system directory and makes the delay-load
// helper take every delay-loaded DLL from there by full path. False when the
// system has no SetDefaultDllDirectories (Windows 7 without its update); the
// current directory is then still taken out of the search, and delay-loaded
// DLLs still come from the system directory.
bool RestrictDllSearchToSystem();

// The delay-load part alone: every delay-loaded DLL is loaded by full path
// from the system directory (part of RestrictDllSearchToSystem). One that is
// not there raises the delay-load helper's exception
// (VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND)); it is never
// searched for by name.
void LoadDelayedDllsFromSystemDirectory();

// One more layer under the checks of sys/pinned_path.h, never instead of
// them: the system refuses to follow junctions and links made by a
// non-administrator (the redirection trust policy, Windows 10 2022 and
// later). False, with the system's error, where it is not offered (older
// systems, Wine).
bool EnforceRedirectionTrust();

}  // namespace app
