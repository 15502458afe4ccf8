// Saving the resource at a URL into a local file: libcurl first, then
// WinHTTP, then the system URL moniker. Progress goes to g_pLibCurlCallBack and
// to the caller's progress value; the caller's keep-working flag cancels.
#pragma once

#include <string>

#include "net/download_progress.h"

// 1 when the file at path is complete, 0 on failure or cancellation. curlCode
// and curlMessage are written only by a failed curl attempt. bWork (non-zero =
// go on) and progress (0 to 1) may be null.
int DownloadFile(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url, const std::wstring& path,
                 volatile int* bWork, volatile float* progress);

// Creates the missing directories of path's directory part. False on failure.
bool EnsureParentDirectory(const std::wstring& path);

// The last transport: URLDownloadToFileW on url + "?skq=<tick count>".
int DownloadFileByMoniker(const std::wstring& url, const std::wstring& path, volatile int* bWork,
                          volatile float* progress);
