// Whether the installer extracts an entry of a name, and puts it exactly
// where the name says: its own rules (zip_names.h) and the names Windows file
// systems hold, applied before the entry is written. An entry the installer
// would skip or move leaves a client without that file, and no error to see.
#pragma once

#include <string_view>

namespace zip {

// Null when the name is taken as it is; otherwise why not ("is not UTF-8").
// name: UTF-8, "/" between its parts, a folder's ending in "/".
const char* EntryNameProblem(std::string_view name);

}  // namespace zip
