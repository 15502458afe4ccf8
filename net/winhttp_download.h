#pragma once

#include <string>

#include "net/transfer_limits.h"

namespace net {
class MemorySink;
struct ResumeState;
}

// The WinHTTP attempt. With a progress argument the response must declare its
// length. On failure writes the HTTP status (or the last error) into codeText
// and the failure text into message, logs it and returns 0. With resume, a
// file an earlier answer started is continued (see DownloadFileByCurl). Only
// a 200 or 206 touches the file. A body the limits refuse fails with
// ERROR_FILE_TOO_LARGE (past maxBytes) or ERROR_WINHTTP_INVALID_SERVER_RESPONSE
// (longer than announced), a drip below the rate floor (checked between
// reads) with ERROR_WINHTTP_TIMEOUT.
int WinHTTP_DowndLoadFile(std::string& codeText, std::wstring& message, const std::wstring& url,
                          const std::wstring& path, int* bWork, float* progress,
                          net::ResumeState* resume = nullptr, const net::TransferLimits& limits = {});

// The same attempt into memory (sink cleared by the caller), without
// progress; logName stands for the target in the log line. A body the sink
// refuses fails with ERROR_FILE_TOO_LARGE.
int WinHttpDownloadToMemory(std::string& codeText, std::wstring& message, const std::wstring& url,
                            const std::wstring& logName, int* bWork, net::MemorySink& sink,
                            const net::TransferLimits& limits = {});
