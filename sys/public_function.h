// The installer's public functions: the log file here (sys/log_file.cpp);
// the HTTP POST is declared beside its definition (net/post_data.h).
#pragma once

#include <string>

namespace CPublicFunction {

// Appends one line to today's log file. Returns non-zero when the log folder
// exists or could be created. Never shows anything; a lost line is silent.
int WriteLog(const std::string& message);
// Wide entry point: the text is stored as code page 936.
int WriteLog(const std::wstring& message);

}  // namespace CPublicFunction
