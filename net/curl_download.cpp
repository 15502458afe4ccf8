#include "net/curl_download.h"

#include "net/curl_transfer.h"

#include <windows.h>

#include "net/curl_init.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/resume_range.h"
#include "net/stall_watch.h"
#include "net/transfer_limits.h"
#include "net/transfer_messages.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"

namespace {

// What the callbacks of the transfer into memory need; lives on the stack of the attempt.
struct MemoryTransfer {
  MemoryTransfer(CURL* handle, const int* flag, net::TlsRecordPrefetch& tls, net::MemorySink& into,
                 const net::TransferLimits& bounds)
      : curl(handle), keepWorking(flag), prefetch(tls), sink(into), limits(bounds), floor(bounds.floor) {}

  CURL* curl;
  const int* keepWorking;
  net::TlsRecordPrefetch& prefetch;
  net::MemorySink& sink;
  net::AnswerHeaders answer;
  // What a hostile server may not do (transfer_limits.h).
  net::TransferLimits limits;
  net::RateFloorWatch floor;
  std::uint64_t bodyBytes = 0;  // of the delivering answer
  net::BodyVerdict refused = net::BodyVerdict::kGo;
  bool tooSlow = false;
};

size_t TakeHeaderLine(char* data, size_t size, size_t count, void* context) {
  static_cast<MemoryTransfer*>(context)->answer.TakeLine(std::string_view(data, size * count));
  return size * count;
}

// The count of bytes taken; a short one ends the transfer with
// CURLE_WRITE_ERROR: a body larger than the sink takes, or one the limits
// refuse. An error page (or a redirect's body) is no part of the download.
size_t TakeBody(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<MemoryTransfer*>(context);
  size_t taken = count;
  if (net::AnswerDelivers(transfer.answer.status)) {
    const net::BodyBounds bounds{net::AnnouncedBodyBytes(transfer.answer), 0, transfer.limits.maxBytes};
    transfer.refused = net::CheckBody(bounds, transfer.bodyBytes + size * count);
    if (transfer.refused != net::BodyVerdict::kGo || !transfer.sink.Append(data, size * count)) {
      taken = 0;
    } else {
      transfer.bodyBytes += size * count;
    }
  }
  net::DecryptAhead(transfer.curl, transfer.prefetch);
  return taken;
}

// Reports the fraction once the total is known; a non-zero return ends the
// transfer, which is how a cancelled caller stops libcurl.
int OnTransferProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<MemoryTransfer*>(context);
  const std::uint64_t total = downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0;
  net::StoreDownloadTotal(net::ClampToU32(total));
  float fraction = 0;
  LibCurlCallBack* listener = g_pLibCurlCallBack;
  if (listener && net::ProgressFraction(downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0, total, fraction)) {
    listener->SetProgress(fraction);
  }
  if (net::Cancelled(transfer.keepWorking)) return 1;
  // Bytes that come in a drip keep the stall limit from ending the transfer.
  if (transfer.floor.TooSlow(downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0, ::GetTickCount())) {
    transfer.tooSlow = true;
    return 1;
  }
  net::ReadWaitingRecords(transfer.curl, transfer.prefetch);
  return 0;
}

}  // namespace

int DownloadToMemoryByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                           int* bWork, net::MemorySink& sink, const net::TransferLimits& limits,
                           const net::RootStore* roots) {
  const std::string narrowUrl = WideToGbk(url.c_str());
  long httpStatus = 0;
  // Declared first: the connection that uses it goes with the handle.
  net::TlsRecordPrefetch prefetch(net::kTlsPrefetchBytes);
  net::InitCurlOnce();
  net::UniqueCurl curl(curl_easy_init());
  if (!curl) return 0;
  MemoryTransfer transfer(curl.get(), bWork, prefetch, sink, limits);
  net::SetRequestOptions(curl.get(), narrowUrl, net::ProxyForUrl(url, narrowUrl));
  if (roots && roots->loaded()) net::UseRootStore(curl.get(), *roots);
  // A connection that stops sending without closing gives way to the next transport.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, static_cast<long>(net::kStallSeconds));
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, TakeHeaderLine);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, TakeBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
  int resultCode = curl_easy_perform(curl.get());
  // A drip ends as libcurl's own low-speed limit would end it.
  if (transfer.tooSlow) {
    CPublicFunction::WriteLog(net::TooSlowText(net::kCurlTransportName, limits.floor, url));
    resultCode = CURLE_OPERATION_TIMEDOUT;
  } else if (resultCode == CURLE_OPERATION_TIMEDOUT) {
    CPublicFunction::WriteLog(net::StalledText(net::kCurlTransportName, url));
  }
  if (transfer.refused != net::BodyVerdict::kGo) {
    CPublicFunction::WriteLog(net::BodyRefusedText(net::kCurlTransportName, transfer.refused, limits.maxBytes, url));
  }
  if (resultCode == CURLE_OK) resultCode = curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
  curl.reset();
  if (resultCode == CURLE_OK && net::AnswerDelivers(httpStatus)) return 1;
  return net::ReportCurlFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}
