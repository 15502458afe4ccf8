// lanqi-publish as a function of its arguments (after the program's name),
// UTF-8; main_posix.cpp and main_win.cpp call it.
#pragma once

#include <string>
#include <vector>

namespace publish {

int RunTool(const std::vector<std::string>& args);

}  // namespace publish
