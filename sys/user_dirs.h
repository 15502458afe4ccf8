// Per-user folders of the product, computed once per process.
#pragma once

#include <string>

// Roaming application data + "\LanQi_lite\" (ends with a backslash).
const std::wstring& GetUserDataDir();
// GetUserDataDir() + "update\" (ends with a backslash); not created here.
const std::wstring& GetUpdateDir();
// Creates every missing directory of path up to its last backslash, one
// caller at a time in the process. Below a per-user folder (sys/pinned_path.h)
// each is made and checked by handle and a junction, symbolic link or mount
// point on the way fails the call; elsewhere (the install directory) they are
// made by path (sys/directory_chain.h). Non-zero on success, also when there
// is nothing to create; on failure GetLastError tells why (a file standing in
// the way gives ERROR_ALREADY_EXISTS).
int EnsureDirectoryExists(const std::wstring& path);
