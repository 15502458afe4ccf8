// Extraction of the downloaded package into the install directory.
#pragma once

#include <string>

// Extracts every entry of archive under targetDir, in central-directory order.
// Returns 1 when the archive was opened and every entry was visited with no
// damaged data, 0 when the archive cannot be used or an entry's data was bad
// (that entry's file is deleted). Entries refused for expected reasons (a file
// in the way, unsupported method, wrong password) are skipped and logged.
int UnZipSomeFileEX(const std::wstring& archive, const std::wstring& targetDir);
