#pragma once

#include <string>

namespace net {
class MemorySink;
struct ResumeState;
}

// The WinHTTP attempt. With a progress argument the response must declare its
// length. On failure writes the HTTP status (or the last error) into codeText
// and the failure text into message, logs it and returns 0. With resume, a
// file an earlier answer started is continued (see DownloadFileByCurl).
int WinHTTP_DowndLoadFile(std::string& codeText, std::wstring& message, const std::wstring& url,
                          const std::wstring& path, int* bWork, float* progress,
                          net::ResumeState* resume = nullptr);

// The same attempt into memory (sink cleared by the caller), without
// progress; logName stands for the target in the log line. A body the sink
// refuses fails with ERROR_FILE_TOO_LARGE.
int WinHttpDownloadToMemory(std::string& codeText, std::wstring& message, const std::wstring& url,
                            const std::wstring& logName, int* bWork, net::MemorySink& sink);
