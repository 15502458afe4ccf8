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

// The pieces of text between "|" separators, empty pieces dropped, in order.
std::vector<std::wstring> SplitClientNames(const std::wstring& text);

// name with its control characters shown as "?", fit for a log line.
std::wstring PrintableName(const std::wstring& name);

}  // namespace sys
