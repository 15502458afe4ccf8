// Per-user folders of the product, computed once per process.
#pragma once

#include <string>

// Roaming application data + "\LanQi_lite\" (ends with a backslash).
const std::wstring& GetUserDataDir();
// GetUserDataDir() + "update\" (ends with a backslash); not created here.
const std::wstring& GetUpdateDir();
// Creates every missing directory of path up to its last backslash, from the
// UTF-16 path (sys/directory_chain.h), one caller at a time in the process.
// Non-zero on success, also when there is nothing to create; on failure
// GetLastError tells why (a file standing in the way gives ERROR_ALREADY_EXISTS).
int EnsureDirectoryExists(const std::wstring& path);
