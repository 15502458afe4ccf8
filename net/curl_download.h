#pragma once

#include <string>

#include "net/slice_plan.h"
#include "net/transfer_limits.h"

namespace net {
class ArrivalListener;
class MemorySink;
class RootStore;
struct ResumeState;
}

// The libcurl attempt. On failure writes the result code into curlCode and the
// failure text into curlMessage, logs it and returns 0; the partly written file
// stays. Stops within a tenth of a second once *bWork becomes 0 (code 42),
// and gives up when nothing arrives for net::kStallSeconds (28). The first
// request asks for the file from its first missing byte on (with resume,
// under If-Range and the validator of the answer that started it); a whole
// body empties the file first and is remembered in resume. When the answer
// is a part and much is left, up to slices.connections connections fetch
// the rest in slices (curl_file_download.cpp), and resume keeps which parts
// are on disk. Only an answer that delivers (2xx) touches the file, or makes
// it. A body the limits refuse is CURLE_WRITE_ERROR (23), a drip below their
// rate floor CURLE_OPERATION_TIMEDOUT (28). arrivals, when given, hears of
// every part on disk. roots, when given and loaded, are the trust anchors
// (net/root_store.h); else the attempt loads its own.
int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, int* bWork, net::ResumeState* resume = nullptr,
                       const net::TransferLimits& limits = {}, net::ArrivalListener* arrivals = nullptr,
                       const net::SliceRules& slices = net::SliceRules(), const net::RootStore* roots = nullptr);

// The same attempt into memory: the body goes to sink (cleared by the
// caller); a body the sink refuses is CURLE_WRITE_ERROR (23). roots as for
// the file; without them libcurl imports the system's.
int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           int* bWork, net::MemorySink& sink, const net::TransferLimits& limits = {},
                           const net::RootStore* roots = nullptr);
