#include "net/download_file.h"

#include <windows.h>
#include <urlmon.h>

#include "net/bind_callback.h"
#include "net/curl_download.h"
#include "net/memory_sink.h"
#include "net/parent_directory.h"
#include "net/resume_range.h"
#include "net/transfer_messages.h"
#include "net/winhttp_download.h"
#include "sys/handles.h"
#include "sys/pinned_path.h"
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

int DownloadFileByMoniker(const std::wstring& url, const std::wstring& path, int* bWork,
                          float* progress) {
  // urlmon writes by path: the folders are held, and the file checked, for
  // as long as it does (sys/pinned_path.h).
  const sys::PinnedPath pin(path, true);
  if (!pin.held() || !pin.FileIsPlainOrMissing()) {
    CPublicFunction::WriteLog(net::DirectoryFailedText(path));
    return 0;
  }
  // A fresh query each time keeps caches between here and the server out of the way.
  const std::wstring uncachedUrl = url + L"?skq=" + std::to_wstring(static_cast<int>(::GetTickCount()));
  CBindCallback callback(progress, bWork, uncachedUrl);
  HRESULT result = ::URLDownloadToFileW(nullptr, uncachedUrl.c_str(), path.c_str(), 0,
                                        static_cast<IBindStatusCallback*>(&callback));
  // An error page saved as the file is no download, nor is a body that came
  // after a redirect off https.
  if (result == S_OK && callback.HttpStatus() >= 400) result = INET_E_DOWNLOAD_FAILURE;
  if (callback.RefusedRedirect()) result = INET_E_REDIRECT_FAILED;
  if (result == S_OK) return 1;
  if (callback.Stalled()) CPublicFunction::WriteLog(net::StalledText(L"DownloadFileByMoniker", uncachedUrl));
  CPublicFunction::WriteLog(net::MonikerFailedText(uncachedUrl, result));
  return 0;
}

int DownloadFile(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url, const std::wstring& path,
                 int* bWork, float* progress, net::ResumeState* resume) {
  net::ResumeState fresh;  // a caller that keeps nothing between its calls
  if (resume == nullptr) resume = &fresh;
  resume->BindTo(url, path);
  resume->appended = false;
  if (DownloadFileByCurl(curlCode, curlMessage, url, path, bWork, resume)) {
    CPublicFunction::WriteLog(net::CurlSucceededText(url));
    return 1;
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;

  CPublicFunction::WriteLog(net::SwitchToWinHttpText());
  CPublicFunction::WriteLog(net::CurlFromText(path, url));
  std::string winHttpCode;
  std::wstring winHttpMessage;
  if (WinHTTP_DowndLoadFile(winHttpCode, winHttpMessage, url, path, bWork, progress, resume)) {
    CPublicFunction::WriteLog(net::WinHttpSucceededText(url));
    return 1;
  }
  if (CancelledBetweenAttempts(url, bWork)) return 0;

  CPublicFunction::WriteLog(net::SwitchToMonikerText());
  CPublicFunction::WriteLog(net::WinHttpFromText(path, url));
  // The moniker cannot ask for a part: it writes a whole new file, of which
  // nothing is known to continue from.
  resume->Forget();
  return DownloadFileByMoniker(url, path, bWork, progress);
}

int DownloadToMemory(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                     const std::wstring& logName, int* bWork, std::size_t limit, std::string& bytes) {
  net::MemorySink sink(limit);
  // Each transport starts from nothing: a failed attempt leaves what it got.
  const auto done = [&] {
    bytes = sink.Bytes();
    return 1;
  };
  if (DownloadToMemoryByCurl(curlCode, curlMessage, url, bWork, sink)) {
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
