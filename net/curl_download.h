#pragma once

#include <string>

#include "net/transfer_limits.h"

namespace net {
class MemorySink;
struct ResumeState;
}

// The libcurl attempt. On failure writes the result code into curlCode and the
// failure text into curlMessage, logs it and returns 0; the partly written file
// stays. Stops within about a second once *bWork becomes 0, and gives up when
// nothing arrives for net::kStallSeconds. With resume, a file that an earlier
// answer started is continued where its bytes end (Range with If-Range); a
// whole body empties it first and is remembered in resume. Only an answer
// that delivers (2xx) touches the file, or makes it. A body the limits
// refuse is CURLE_WRITE_ERROR (23), a drip below their rate floor
// CURLE_OPERATION_TIMEDOUT (28).
int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, int* bWork, net::ResumeState* resume = nullptr,
                       const net::TransferLimits& limits = {});

// The same attempt into memory: the body goes to sink (cleared by the
// caller); a body the sink refuses is CURLE_WRITE_ERROR (23).
int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           int* bWork, net::MemorySink& sink, const net::TransferLimits& limits = {});
