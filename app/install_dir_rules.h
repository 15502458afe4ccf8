// Rules on the install directory typed or browsed on the first page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/drive_survey.h"

namespace app {

// Every install directory ends in this folder.
inline constexpr wchar_t kProductFolder[] = L"lanqi";

// A drive letter of one of drives (only fixed drives are listed), a colon,
// then a backslash or slash and folder names without \ / : * ? " < > |, no two
// separators in a row. "D:" and "D:\" are valid.
bool IsValidInstallPath(std::wstring_view text, const std::vector<DriveInfo>& drives);

// text with "\lanqi" appended unless its last component is already lanqi
// (any case); a final backslash is dropped first, except after a bare drive.
// D:\Games gives D:\Games\lanqi, D:\lanqi\ gives D:\lanqi, D:\ gives
// D:\lanqi, "" stays "".
std::wstring AppendProductFolder(std::wstring_view text);

// The folder dialog's choice plus "\lanqi", whatever the folder is called.
std::wstring BrowsedInstallDir(std::wstring_view chosenFolder);

// Which folders of an install directory get the program folder's access list
// (sys/protected_folder.h): chain is the directory's folders outermost first,
// existed says which of them were there before the installer made the rest.
// Every folder the installer made, and the install directory itself when it
// was there already and is the product folder (an earlier installation).
// Other folders that were there (the user's) are never changed.
std::vector<std::wstring> FoldersToProtect(const std::vector<std::wstring>& chain, const std::vector<bool>& existed);

}  // namespace app
