#pragma once

#include <string>

namespace net {
class MemorySink;
}

// The libcurl attempt. On failure writes the result code into curlCode and the
// failure text into curlMessage, logs it and returns 0; the partly written file
// stays. Stops within about a second once *bWork becomes 0.
int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, volatile int* bWork);

// The same attempt into memory: the body goes to sink (cleared by the
// caller); a body the sink refuses is CURLE_WRITE_ERROR (23).
int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           volatile int* bWork, net::MemorySink& sink);
