// Rules on the client names that update.cfg gives (NewName, OldName). They
// become shortcut file names and start-menu folders that are deleted as
// trees, so a name must not be able to point anywhere else. No Windows API.
#pragma once

#include <string>
#include <vector>

namespace sys {

// A name usable as one file or folder name: not empty after trimming white
// space, not "." or ".." (nor any other name of only dots and white space),
// and free of \ / : * ? " < > | and control characters.
bool IsUsableClientName(const std::wstring& name);

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (also with the superscript digits),
// CONIN$ and CONOUT$, in any case, alone or before an extension ("nul.txt")
// and with trailing spaces: such a name opens a device, not a file.
bool IsReservedDeviceName(const std::wstring& name);

// A name for a start-menu group that may be deleted (NewName, OldName): a
// usable name that is no device name and has no "~", so it cannot be the
// short alias of another folder ("PROGRA~1").
bool IsUsableGroupName(const std::wstring& name);

// The pieces of text between "|" separators, empty pieces dropped, in order.
std::vector<std::wstring> SplitClientNames(const std::wstring& text);

// name with its control characters shown as "?", fit for a log line.
std::wstring PrintableName(const std::wstring& name);

}  // namespace sys
