#include "net/curl_download.h"

// curl.h brings winsock2.h, which must come before windows.h.
#include "net/curl_handle.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "net/curl_init.h"
#include "net/curl_proxy.h"
#include "net/detect_proxy.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/resume_range.h"
#include "net/stall_watch.h"
#include "net/tls_record_prefetch.h"
#include "net/transfer_limits.h"
#include "net/transfer_messages.h"
#include "net/utf8_text.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"

namespace {

constexpr wchar_t kLogRangeRefused[] = L"[DownloadFileByCurl] the server sent another part than asked for: ";
constexpr wchar_t kTransportName[] = L"DownloadFileByCurl";
// Fewer, larger socket reads and file writes than the 16 KiB defaults: each
// one is a system call.
constexpr long kReceiveBufferBytes = 1024 * 1024;
constexpr std::size_t kFileBufferBytes = 256 * 1024;

// What the callbacks of one transfer need; lives on the stack of the attempt.
struct CurlTransfer {
  CurlTransfer(CURL* handle, const int* flag, net::TlsRecordPrefetch* tls, const net::TransferLimits& bounds)
      : curl(handle), keepWorking(flag), prefetch(tls), limits(bounds), floor(bounds.floor) {}

  CURL* curl = nullptr;
  // The body goes to the target (pin set; the file opened, or made, once an
  // answer delivers), or to memory.
  const sys::PinnedPath* pin = nullptr;
  net::UniqueStdioFile file;
  net::MemorySink* memory = nullptr;
  const int* keepWorking = nullptr;
  net::TlsRecordPrefetch* prefetch = nullptr;
  // The file's answer: whether it continues the bytes on disk.
  net::ResumeState* resume = nullptr;  // never null when pin is set
  net::RangePlan plan;
  net::AnswerHeaders answer;
  bool decided = false;
  std::uint64_t bytesOnDisk = 0;  // when the attempt began
  std::uint64_t offset = 0;       // bytes on disk before this answer's body
  // What a hostile server may not do (transfer_limits.h).
  net::TransferLimits limits;
  net::RateFloorWatch floor;
  std::uint64_t bodyBytes = 0;  // of the delivering answer
  net::BodyVerdict refused = net::BodyVerdict::kGo;
  bool tooSlow = false;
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

// True when nothing is at the target's path yet.
bool TargetMissing(const sys::PinnedPath& pin) {
  if (sys::OpenNoFollow(pin.path(), FILE_READ_ATTRIBUTES, sys::kShareAll)) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The target through the handle it was checked by: never through a link
// planted in a per-user folder (sys/pinned_path.h). Shared like _wfopen's.
// Its bytes stay until the answer tells whether they are continued.
std::FILE* OpenTarget(const sys::PinnedPath& pin, std::uint64_t& bytesOnDisk) {
  sys::UniqueHandle handle = pin.OpenForWriting(FILE_SHARE_READ | FILE_SHARE_WRITE, false);
  if (!handle) return nullptr;
  LARGE_INTEGER size = {};
  bytesOnDisk = ::GetFileSizeEx(handle.get(), &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_WRONLY | _O_BINARY);
  if (descriptor == -1) return nullptr;
  static_cast<void>(handle.release());  // the descriptor owns it now
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);  // and with it the handle
  return file;
}

size_t TakeHeaderLine(char* data, size_t size, size_t count, void* context) {
  static_cast<CurlTransfer*>(context)->answer.TakeLine(std::string_view(data, size * count));
  return size * count;
}

// At the delivering answer's first body bytes: continue the file after its
// bytes, or empty it; a target that was missing is made now. False for a
// part that is not the one asked for.
bool PlaceFileBody(CurlTransfer& transfer) {
  transfer.decided = true;
  const net::RangeVerdict verdict = net::DecideRange(transfer.plan, transfer.answer, *transfer.resume);
  if (verdict != net::RangeVerdict::kRefuse && !transfer.file) {
    transfer.file.reset(OpenTarget(*transfer.pin, transfer.bytesOnDisk));
    if (!transfer.file) return false;
    std::setvbuf(transfer.file.get(), nullptr, _IOFBF, kFileBufferBytes);
  }
  std::FILE* file = transfer.file.get();
  switch (verdict) {
    case net::RangeVerdict::kAppend:
      transfer.offset = transfer.plan.from;
      transfer.resume->appended = true;
      return _fseeki64(file, static_cast<long long>(transfer.offset), SEEK_SET) == 0;
    case net::RangeVerdict::kStartOver:
      // Only a file with bytes in it is emptied: a device (the tests' full
      // disk) cannot be, and needs not.
      transfer.offset = 0;
      return transfer.bytesOnDisk == 0 ||
             (std::fflush(file) == 0 && _chsize_s(_fileno(file), 0) == 0 && _fseeki64(file, 0, SEEK_SET) == 0);
    case net::RangeVerdict::kRefuse:
      break;
  }
  CPublicFunction::WriteLog(kLogRangeRefused + net::WideFromUtf8(transfer.answer.contentRange));
  return false;
}

// False, the body refused, once it passes what its answer announced or the
// file would pass the caller's limit; nothing of it is written then.
bool AdmitBody(CurlTransfer& transfer, std::uint64_t bytes) {
  const bool continued = transfer.answer.status == 206;
  const net::BodyBounds bounds{net::AnnouncedBodyBytes(transfer.answer), continued ? transfer.plan.from : 0,
                               transfer.limits.maxBytes};
  transfer.refused = net::CheckBody(bounds, transfer.bodyBytes + bytes);
  if (transfer.refused != net::BodyVerdict::kGo) return false;
  transfer.bodyBytes += bytes;
  return true;
}

// The count of bytes taken; a short one ends the transfer with
// CURLE_WRITE_ERROR: a full disk, a body larger than the memory sink takes,
// or one the limits refuse.
size_t TakeBody(CurlTransfer& transfer, const char* data, size_t size, size_t count) {
  // An error page (or a redirect's body) is no part of the download: the
  // bytes on disk stay for the next attempt.
  if (!net::AnswerDelivers(transfer.answer.status)) return count;
  if (!AdmitBody(transfer, static_cast<std::uint64_t>(size) * count)) return 0;
  if (transfer.pin && !transfer.decided && !PlaceFileBody(transfer)) return 0;
  if (transfer.file) return std::fwrite(data, size, count, transfer.file.get());
  return transfer.memory->Append(data, size * count) ? count : 0;
}

size_t WriteToSink(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<CurlTransfer*>(context);
  const size_t taken = TakeBody(*transfer, data, size, count);
  // libcurl reads on without checking the socket while OpenSSL has bytes.
  DecryptAhead(*transfer);
  return taken;
}

// Reports the fraction once the total is known; a non-zero return ends the
// transfer, which is how a cancelled caller stops libcurl.
int OnTransferProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<CurlTransfer*>(context);
  // A continued file counts from its start: the whole package is shown.
  const std::uint64_t total = downloadTotal > 0 ? transfer->offset + static_cast<std::uint64_t>(downloadTotal) : 0;
  const std::uint64_t done = transfer->offset + (downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0);
  net::StoreDownloadTotal(net::ClampToU32(total));
  float fraction = 0;
  LibCurlCallBack* listener = g_pLibCurlCallBack;
  if (listener && net::ProgressFraction(done, total, fraction)) listener->SetProgress(fraction);
  if (net::Cancelled(transfer->keepWorking)) return 1;
  // Bytes that come in a drip keep the stall limit from ending the transfer.
  if (transfer->floor.TooSlow(downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0, ::GetTickCount())) {
    transfer->tooSlow = true;
    return 1;
  }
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
// TLS bytes taken from the socket in one read; a few dozen records.
constexpr std::size_t kTlsPrefetchBytes = 512 * 1024;

// The host part of an http(s) URL, for the proxy exception list.
std::string HostOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  std::size_t end = url.find_first_of(":/?#", start);
  if (end == std::string::npos) end = url.size();
  const std::size_t at = url.rfind('@', end);
  if (at != std::string::npos && at >= start) start = at + 1;
  return url.substr(start, end - start);
}

// What the user's Internet settings give for url, as libcurl names it; ""
// goes direct.
std::string ProxyFor(const std::wstring& url, const std::string& narrowUrl) {
  int kind = net::kProxyNone;
  std::string proxy;
  std::string bypass;
  if (DetectProxy(url, kind, proxy, bypass) < 0) return {};
  return net::CurlProxyFor(kind, proxy, bypass, HostOf(narrowUrl));
}

CURLcode Perform(CURL* curl, const std::wstring& wideUrl, const std::string& url, CurlTransfer& transfer) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  // A connection that stops sending without closing gives way to the next
  // transport, which continues the file.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(net::kStallSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Every server of the installer speaks https: nothing, a redirect
  // included, goes on in the clear.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // The user's Internet settings name the proxy, as for the other two
  // transports; named here, so that libcurl reads no proxy variable of the
  // environment. A proxy asking for credentials fails the attempt.
  const std::string proxy = ProxyFor(wideUrl, url);
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  net::UniqueCurlList headers;
  if (transfer.plan.resume) {
    // Identity bytes: the range counts the bytes on disk.
    curl_easy_setopt(curl, CURLOPT_RANGE, transfer.plan.range.c_str() + 6);  // after "bytes="
    headers.reset(curl_slist_append(nullptr, ("If-Range: " + transfer.plan.ifRange).c_str()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  } else {
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  }
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, TakeHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Peer and host verification stay on; the trust anchors are the Windows
  // ROOT store, the same ones the other two transports use.
  curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  CURLcode result = curl_easy_perform(curl);
  // A drip ends as libcurl's own low-speed limit would end it.
  if (transfer.tooSlow) {
    CPublicFunction::WriteLog(net::TooSlowText(kTransportName, transfer.limits.floor, wideUrl));
    result = CURLE_OPERATION_TIMEDOUT;
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    CPublicFunction::WriteLog(net::StalledText(kTransportName, wideUrl));
  }
  if (transfer.refused != net::BodyVerdict::kGo) {
    CPublicFunction::WriteLog(net::BodyRefusedText(kTransportName, transfer.refused, transfer.limits.maxBytes, wideUrl));
  }
  return result;
}

int ReportFailure(std::string& curlCode, std::wstring& curlMessage, int resultCode, long httpStatus,
                  int* bWork, const std::wstring& url) {
  curlMessage = net::CurlFailedText(resultCode, httpStatus, net::FlagValue(bWork), url);
  CPublicFunction::WriteLog(curlMessage);
  curlCode = std::to_string(resultCode);
  return 0;
}

}  // namespace

int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, int* bWork, net::ResumeState* resume,
                       const net::TransferLimits& limits) {
  const std::string narrowUrl = WideToGbk(url.c_str());
  long httpStatus = 0;
  int resultCode = kFileOpenFailed;

  // Declared first: the connections that use it go with the handle.
  net::TlsRecordPrefetch prefetch(kTlsPrefetchBytes);
  net::InitCurlOnce();
  net::UniqueCurl curl(curl_easy_init());
  if (!curl) return 0;
  const sys::PinnedPath pin(path, true);
  bool succeeded = false;
  net::ResumeState fresh;  // a caller that keeps nothing between attempts
  if (resume == nullptr) resume = &fresh;
  {
    CurlTransfer transfer(curl.get(), bWork, &prefetch, limits);
    transfer.pin = &pin;
    // A file that is there is opened (and checked) before anything is
    // asked for; a missing one is made only by an answer that delivers.
    const bool missing = TargetMissing(pin);
    if (!missing) transfer.file.reset(OpenTarget(pin, transfer.bytesOnDisk));
    if (pin.held() && (missing || transfer.file)) {
      if (transfer.file) std::setvbuf(transfer.file.get(), nullptr, _IOFBF, kFileBufferBytes);
      transfer.resume = resume;
      transfer.plan = net::PlanRange(*resume, transfer.bytesOnDisk);
      resultCode = Perform(curl.get(), url, narrowUrl, transfer);
      if (resultCode == CURLE_OK) resultCode = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
      // An answer without body bytes decides too: an empty whole body
      // empties the file, or makes it.
      if (resultCode == CURLE_OK && !transfer.decided && net::AnswerDelivers(transfer.answer.status)) {
        resultCode = PlaceFileBody(transfer) ? CURLE_OK : CURLE_WRITE_ERROR;
      }
      if (transfer.answer.status == 416) resume->Forget();
      // The last buffered bytes reach the file here; losing them is a failure.
      // A transfer that worked but did not reach the disk whole is libcurl's
      // write error, so the report does not mistake it for an HTTP refusal.
      const bool flushed = !transfer.file || std::fflush(transfer.file.get()) == 0;
      if (resultCode == CURLE_OK && !flushed) resultCode = CURLE_WRITE_ERROR;
      // A final 3xx is a redirect not followed: no download.
      succeeded = resultCode == CURLE_OK && net::AnswerDelivers(httpStatus);
    }
  }
  curl.reset();
  if (succeeded) return 1;
  return ReportFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}

int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           int* bWork, net::MemorySink& sink, const net::TransferLimits& limits) {
  const std::string narrowUrl = WideToGbk(url.c_str());
  long httpStatus = 0;
  net::TlsRecordPrefetch prefetch(kTlsPrefetchBytes);
  net::InitCurlOnce();
  net::UniqueCurl curl(curl_easy_init());
  if (!curl) return 0;
  CurlTransfer transfer(curl.get(), bWork, &prefetch, limits);
  transfer.memory = &sink;
  int resultCode = Perform(curl.get(), url, narrowUrl, transfer);
  if (resultCode == CURLE_OK) resultCode = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
  curl.reset();
  if (resultCode == CURLE_OK && net::AnswerDelivers(httpStatus)) return 1;
  return ReportFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}
