#include "net/download_file.h"

#include <windows.h>

#include "net/arrival_listener.h"
#include "net/curl_download.h"
#include "net/memory_sink.h"
#include "net/moniker_stream.h"
#include "net/parent_directory.h"
#include "net/resume_range.h"
#include "net/staged_file.h"
#include "net/transfer_messages.h"
#include "net/winhttp_download.h"
#include "sys/handles.h"
#include "sys/public_function.h"
#include "sys/user_dirs.h"

namespace {

bool CancelledBetweenAttempts(const std::wstring& url, int* bWork) {
  if (!net::Cancelled(bWork)) return false;
  CPublicFunction::WriteLog(net::CancelledText(url));
  return true;
}

}  // namespace

bool EnsureParentDirectory(const std::wstring& path) {
  return EnsureDirectoryExists(net::ParentDirectoryOf(path)) != 0;
}

int DownloadFileByMoniker(const std::wstring& url, const std::wstring& path, int* bWork, float* progress,
                          const net::TransferLimits& limits) {
  // The body comes from the moniker's stream, never from the user's cache
  // (where URLDownloadToFileW would leave it for a program of the same
  // account to change before the copy), and is written by our own handle
  // under a name of its own beside the target: the target changes only with
  // a whole body of an answer that delivers.
  net::StagedFile staged(path);
  sys::UniqueHandle file = staged.Ready() ? staged.OpenForWriting() : sys::UniqueHandle();
  if (!file) {
    CPublicFunction::WriteLog(net::DirectoryFailedText(path));
    return 0;
  }
  // A fresh query each time keeps caches between here and the server out of the way.
  const std::wstring uncachedUrl = url + L"?skq=" + std::to_wstring(static_cast<int>(::GetTickCount()));
  HRESULT result = net::ReadThroughMoniker(uncachedUrl, progress, bWork, limits, L"DownloadFileByMoniker",
                                           [&file](const char* data, ULONG size) {
                                             DWORD written = 0;
                                             return ::WriteFile(file.get(), data, size, &written, nullptr) &&
                                                            written == size
                                                        ? S_OK
                                                        : HRESULT_FROM_WIN32(::GetLastError());
                                           });
  file.reset();  // renamed by a handle of its own, which this one would not share
  if (result == S_OK && !staged.ReplaceTarget()) result = HRESULT_FROM_WIN32(::GetLastError());
  if (result == S_OK) return 1;
  CPublicFunction::WriteLog(net::MonikerFailedText(uncachedUrl, result));
  return 0;
}

int DownloadFile(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url, const std::wstring& path,
                 int* bWork, float* progress, net::ResumeState* resume, const net::TransferLimits& limits,
                 net::ArrivalListener* arrivals, const net::SliceRules& slices, const net::RootStore* roots) {
  net::ResumeState fresh;  // a caller that keeps nothing between its calls
  if (resume == nullptr) resume = &fresh;
  resume->BindTo(url, path);
  resume->appended = false;
  if (DownloadFileByCurl(curlCode, curlMessage, url, path, bWork, resume, limits, arrivals, slices, roots)) {
    CPublicFunction::WriteLog(net::CurlSucceededText(url));
    return 1;
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;
  // WinHTTP may empty the file or cut it after its first hole, and tells
  // nobody: whoever follows the bytes reads them again once the call ends.
  if (arrivals) arrivals->StartedOver();

  CPublicFunction::WriteLog(net::SwitchToWinHttpText());
  CPublicFunction::WriteLog(net::CurlFromText(path, url));
  std::string winHttpCode;
  std::wstring winHttpMessage;
  if (WinHTTP_DowndLoadFile(winHttpCode, winHttpMessage, url, path, bWork, progress, resume, limits)) {
    CPublicFunction::WriteLog(net::WinHttpSucceededText(url));
    return 1;
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;

  CPublicFunction::WriteLog(net::SwitchToMonikerText());
  CPublicFunction::WriteLog(net::WinHttpFromText(path, url));
  // The moniker cannot ask for a part: it writes a whole new file, of which
  // nothing is known to continue from. A failed one leaves the bytes on
  // disk, and what continues them, to the person's retry.
  if (!DownloadFileByMoniker(url, path, bWork, progress, limits)) return 0;
  resume->Forget();
  if (arrivals) arrivals->StartedOver();  // another file now has the name
  return 1;
}

int DownloadToMemory(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                     const std::wstring& logName, int* bWork, std::size_t limit, std::string& bytes,
                     const net::RootStore* roots) {
  net::MemorySink sink(limit);
  // Each transport starts from nothing: a failed attempt leaves what it got.
  const auto done = [&] {
    bytes = sink.Bytes();
    return 1;
  };
  if (DownloadToMemoryByCurl(curlCode, curlMessage, url, bWork, sink, {}, roots)) {
    CPublicFunction::WriteLog(net::CurlSucceededText(url));
    return done();
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;

  CPublicFunction::WriteLog(net::SwitchToWinHttpText());
  CPublicFunction::WriteLog(net::CurlFromText(logName, url));
  std::string winHttpCode;
  std::wstring winHttpMessage;
  sink.Clear();
  if (WinHttpDownloadToMemory(winHttpCode, winHttpMessage, url, logName, bWork, sink)) {
    CPublicFunction::WriteLog(net::WinHttpSucceededText(url));
    return done();
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;

  CPublicFunction::WriteLog(net::SwitchToMonikerText());
  CPublicFunction::WriteLog(net::WinHttpFromText(logName, url));
  sink.Clear();
  if (DownloadToMemoryByMoniker(url, bWork, sink)) return done();
  return 0;
}
