// unzip-package <archive> <target-dir>: extracts a package the way the
// installer does. First line: result=1 or result=0; the log file (named on the
// second line) holds the details.
#include <cstdio>

#include "zip/unzip_package.h"
#include "sys/log_file.h"
#include "sys/text_codec.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: unzip-package <archive> <target-dir>\n", stderr);
    return 2;
  }
  g_logName = L"unzip-package";
  const int result = UnZipSomeFileEX(argv[1], argv[2]);
  std::printf("result=%d\nlog=%s\n", result, WideToGbk(GetLogFilePath().c_str()).c_str());
  return result == 1 ? 0 : 1;
}
