#pragma once

#include <string>

// The WinHTTP attempt. With a progress argument the response must declare its
// length. On failure writes the HTTP status (or the last error) into codeText
// and the failure text into message, logs it and returns 0.
int WinHTTP_DowndLoadFile(std::string& codeText, std::wstring& message, const std::wstring& url,
                          const std::wstring& path, volatile int* bWork, volatile float* progress);
