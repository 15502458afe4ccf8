// lanqi-publish on Windows: the wide command line as UTF-8, and output that
// stays UTF-8 with "\n" line ends on a console or in a pipe.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "kit/utf8.h"
#include "tools/publish/tool.h"

int wmain(int argc, wchar_t** argv) {
  ::SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(kit::Utf8FromWide(argv[i]));
  return publish::RunTool(args);
}
