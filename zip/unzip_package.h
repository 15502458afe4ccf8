// Extraction of the downloaded package into the install directory.
#pragma once

#include <string>

// Extracts every entry of archive under targetDir, in central-directory order.
// Returns 1 when the archive was opened and every entry could be decoded, 0
// when the archive cannot be used or an entry cannot be decoded. An entry
// refused up front (unsupported method, wrong password, bad local header)
// leaves any file of its name untouched; one found damaged while writing has
// its file deleted. A file in the way or a name that must not be used skips
// the entry without changing the result. Every entry not extracted is logged.
// finalDir: where the files will lie once moved (the install directory, when
// targetDir is its stage), against which path lengths are measured; empty:
// targetDir.
int UnZipSomeFileEX(const std::wstring& archive, const std::wstring& targetDir,
                    const std::wstring& finalDir = std::wstring());
