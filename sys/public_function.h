// The installer's static utility class: the log file (sys/log_file.cpp) and
// the HTTP POST (net/).
#pragma once

#include <string>

class CPublicFunction {
 public:
  // Appends one line to today's log file. Returns non-zero when the log folder
  // exists or could be created. Never shows anything; a lost line is silent.
  static int WriteLog(const std::string& message);
  // Wide entry point: the text is stored as code page 936.
  static int WriteLog(const std::wstring& message);

  // POSTs body as application/octet-stream; two attempts 1000 ms apart.
  static bool PostData(const std::string& url, const std::string& body, std::string& response);
};
