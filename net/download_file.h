// Saving the resource at a URL into a local file: libcurl first, then
// WinHTTP, then the system URL moniker. Progress goes to g_pLibCurlCallBack and
// to the caller's progress value; the caller's keep-working flag cancels.
#pragma once

#include <cstddef>
#include <string>

#include "net/download_progress.h"
#include "net/slice_plan.h"
#include "net/transfer_limits.h"

namespace net {
class ArrivalListener;
class MemorySink;
class RootStore;
struct ResumeState;
}

// 1 when the file at path is complete, 0 on failure or cancellation. curlCode
// and curlMessage are written only by a failed curl attempt. bWork (non-zero =
// go on) and progress (0 to 1) may be null. An attempt that breaks off leaves
// its bytes; the next transport continues them, and so does the next call
// with the same resume (the person's retry), for the same url and path.
// resume->appended tells afterwards whether a file was continued. Only the
// body of an answer that delivers (2xx) reaches path: an error page or a
// final redirect leaves the file as it was (or missing). limits bound every
// attempt (transfer_limits.h): the whole file's size, a body longer than
// announced, a drip. libcurl may fetch a large file over several
// connections (slices); WinHTTP and the moniker use one. arrivals, when
// given, hears of each part libcurl puts on disk, and that its bytes may
// change (StartedOver) before WinHTTP and once the moniker replaced the
// file; the caller learns of the rest when the call returns. roots, when
// given and loaded, are libcurl's trust anchors (net/root_store.h).
int DownloadFile(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url, const std::wstring& path,
                 int* bWork, float* progress, net::ResumeState* resume = nullptr,
                 const net::TransferLimits& limits = {}, net::ArrivalListener* arrivals = nullptr,
                 const net::SliceRules& slices = net::SliceRules(), const net::RootStore* roots = nullptr);

// Creates the missing directories of path's directory part. False on failure.
bool EnsureParentDirectory(const std::wstring& path);

// The last transport: the URL moniker's stream of url + "?skq=<tick count>"
// (net/moniker_stream.h: never through the user's cache), written by handle
// into path + ".incoming", which replaces path once the download is whole.
int DownloadFileByMoniker(const std::wstring& url, const std::wstring& path, int* bWork, float* progress,
                          const net::TransferLimits& limits = {});

// The same chain into memory, for small files the program decides from: the
// body is never read back from a disk a user can change. 1 with bytes holding
// the whole body; 0 on failure, on cancellation, or when the body is larger
// than limit (curl code 23). logName stands for the target in the log lines,
// which are DownloadFile's; roots as there.
int DownloadToMemory(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                     const std::wstring& logName, int* bWork, std::size_t limit, std::string& bytes,
                     const net::RootStore* roots = nullptr);

// The last transport into memory: the moniker's stream of url + "?skq=<tick count>",
// with the file route's stall limit, rate floor and redirect rule.
int DownloadToMemoryByMoniker(const std::wstring& url, int* bWork, net::MemorySink& sink,
                              const net::TransferLimits& limits = {});
