#pragma once

#include <string>

// The libcurl attempt. On failure writes the result code into curlCode and the
// failure text into curlMessage, logs it and returns 0; the partly written file
// stays. Stops within about a second once *bWork becomes 0.
int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, volatile int* bWork);
