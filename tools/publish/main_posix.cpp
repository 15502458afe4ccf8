// lanqi-publish on the host: the arguments are taken as UTF-8.
#include "tools/publish/tool.h"

int main(int argc, char** argv) { return publish::RunTool(std::vector<std::string>(argv + 1, argv + argc)); }
