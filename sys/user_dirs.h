// Per-user folders of the product, computed once per process.
#pragma once

#include <string>

// Roaming application data + "\LanQi_lite\" (ends with a backslash).
const std::wstring& GetUserDataDir();
// GetUserDataDir() + "update\" (ends with a backslash); not created here.
const std::wstring& GetUpdateDir();
// Creates every missing directory of path up to its last backslash.
// Non-zero on success.
int EnsureDirectoryExists(const std::wstring& path);
