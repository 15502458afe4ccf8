#include "net/curl_download.h"

// curl.h brings winsock2.h, which must come before windows.h.
#include "net/curl_handle.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "net/curl_init.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/tls_record_prefetch.h"
#include "net/transfer_messages.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"

namespace {

// What the callbacks of one transfer need; lives on the stack of the attempt.
struct CurlTransfer {
  CURL* curl;
  std::FILE* file;             // the body goes here,
  net::MemorySink* memory;     // or, when file is null, here
  const volatile int* keepWorking;
  net::TlsRecordPrefetch* prefetch;
};

// The OpenSSL connection of the transfer; null over plain HTTP.
SSL* ConnectionTls(CURL* curl) {
  const curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
      info->backend != CURLSSLBACKEND_OPENSSL)
    return nullptr;
  return static_cast<SSL*>(info->internals);
}

// True when decrypted bytes wait in OpenSSL for libcurl's next read.
bool DecryptAhead(const CurlTransfer& transfer) {
  SSL* tls = ConnectionTls(transfer.curl);
  return tls && transfer.prefetch->Attach(tls) && transfer.prefetch->DecryptBuffered(tls);
}

// The target through the handle it was checked by: never through a link
// planted in a per-user folder (sys/pinned_path.h). Shared like _wfopen's.
std::FILE* OpenTarget(const sys::PinnedPath& pin) {
  sys::UniqueHandle handle = pin.OpenForWriting(FILE_SHARE_READ | FILE_SHARE_WRITE, true);
  if (!handle) return nullptr;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_WRONLY | _O_BINARY);
  if (descriptor == -1) return nullptr;
  static_cast<void>(handle.release());  // the descriptor owns it now
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);  // and with it the handle
  return file;
}

// A short count ends the transfer with CURLE_WRITE_ERROR: a full disk, or a
// body larger than the memory sink takes.
size_t WriteToSink(char* data, size_t size, size_t count, void* context) {
  const auto* transfer = static_cast<CurlTransfer*>(context);
  const size_t written = transfer->file ? std::fwrite(data, size, count, transfer->file)
                         : transfer->memory->Append(data, size * count) ? count
                                                                        : 0;
  // libcurl reads on without checking the socket while OpenSSL has bytes.
  DecryptAhead(*transfer);
  return written;
}

// Reports the fraction once the total is known; a non-zero return ends the
// transfer, which is how a cancelled caller stops libcurl.
int OnTransferProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<const CurlTransfer*>(context);
  const std::uint64_t total = downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0;
  const std::uint64_t done = downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0;
  net::StoreDownloadTotal(net::ClampToU32(total));
  float fraction = 0;
  LibCurlCallBack* listener = g_pLibCurlCallBack;
  if (listener && net::ProgressFraction(done, total, fraction)) listener->SetProgress(fraction);
  if (net::Cancelled(transfer->keepWorking)) return 1;
  // Called as libcurl turns to wait on the socket. If the reply's remaining
  // records already sit in the prefetch buffer, nothing more may come on the
  // socket: pausing and resuming makes libcurl read again without waiting.
  if (DecryptAhead(*transfer)) {
    curl_easy_pause(transfer->curl, CURLPAUSE_RECV);
    curl_easy_pause(transfer->curl, CURLPAUSE_CONT);
  }
  return 0;
}

constexpr int kFileOpenFailed = 93;
constexpr long kTransferTimeoutSeconds = 5000;
constexpr long kMaxRedirects = 5;
// Fewer, larger socket reads and file writes than the 16 KiB defaults: each
// one is a system call.
constexpr long kReceiveBufferBytes = 1024 * 1024;
constexpr std::size_t kFileBufferBytes = 256 * 1024;
// TLS bytes taken from the socket in one read; a few dozen records.
constexpr std::size_t kTlsPrefetchBytes = 512 * 1024;

CURLcode Perform(CURL* curl, const std::string& url, CurlTransfer& transfer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Every server of the installer speaks https: nothing, a redirect
  // included, goes on in the clear.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Named here, so that libcurl reads no proxy variable of the environment.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Peer and host verification stay on; the trust anchors are the Windows
  // ROOT store, the same ones the other two transports use.
  curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  return curl_easy_perform(curl);
}

int ReportFailure(std::string& curlCode, std::wstring& curlMessage, int resultCode, long httpStatus,
                  volatile int* bWork, const std::wstring& url) {
  curlMessage = net::CurlFailedText(resultCode, httpStatus, net::FlagValue(bWork), url);
  CPublicFunction::WriteLog(curlMessage);
  curlCode = std::to_string(resultCode);
  return 0;
}

}  // namespace

int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, volatile int* bWork) {
  const std::string narrowUrl = WideToGbk(url.c_str());
  long httpStatus = 0;
  int resultCode = kFileOpenFailed;

  // Declared first: the connections that use it go with the handle.
  net::TlsRecordPrefetch prefetch(kTlsPrefetchBytes);
  net::InitCurlOnce();
  net::UniqueCurl curl(curl_easy_init());
  if (!curl) return 0;
  const sys::PinnedPath pin(path, true);
  const bool directoriesMade = pin.held();
  bool succeeded = false;
  {
    net::UniqueStdioFile file(OpenTarget(pin));
    if (file) {
      std::setvbuf(file.get(), nullptr, _IOFBF, kFileBufferBytes);
      CurlTransfer transfer{curl.get(), file.get(), nullptr, bWork, &prefetch};
      resultCode = Perform(curl.get(), narrowUrl, transfer);
      // The last buffered bytes reach the file here; losing them is a failure.
      const bool flushed = std::fflush(file.get()) == 0;
      if (resultCode == CURLE_OK) resultCode = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
      // A transfer that worked but did not reach the disk whole is libcurl's
      // write error, so the report does not mistake it for an HTTP refusal.
      if (resultCode == CURLE_OK && !(directoriesMade && flushed)) resultCode = CURLE_WRITE_ERROR;
      succeeded = resultCode == CURLE_OK && httpStatus < 400;
    }
  }
  curl.reset();
  if (succeeded) return 1;
  return ReportFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}

int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           volatile int* bWork, net::MemorySink& sink) {
  const std::string narrowUrl = WideToGbk(url.c_str());
  long httpStatus = 0;
  net::TlsRecordPrefetch prefetch(kTlsPrefetchBytes);
  net::InitCurlOnce();
  net::UniqueCurl curl(curl_easy_init());
  if (!curl) return 0;
  CurlTransfer transfer{curl.get(), nullptr, &sink, bWork, &prefetch};
  int resultCode = Perform(curl.get(), narrowUrl, transfer);
  if (resultCode == CURLE_OK) resultCode = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
  curl.reset();
  if (resultCode == CURLE_OK && httpStatus < 400) return 1;
  return ReportFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}
