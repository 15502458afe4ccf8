/*
 * Builds log and message texts by plain concatenation, with no state and no logging of its own.
 * The wide texts are glued by Join from literals, caller views and numbers turned into text, and
 * the two POST texts are narrow strings. Most numbers pass through Signed or SignedNarrow, which
 * print the low 32 bits as a signed value. The stall time, the rate floor, the size limit and the
 * POST lasterr are printed without that cast. Each function returns a string that owns its text,
 * so nothing passed in has to outlive the call.
 */
#include "net/transfer_messages.h"

#include "net/stall_watch.h"

#include <cstdio>

namespace net {
namespace {

// "%d" of a 32-bit value, as the log has always printed it.
std::wstring Signed(std::int64_t value) { return std::to_wstring(static_cast<std::int32_t>(value)); }
// The narrow twin of Signed, for values that may be wider than 32 bits: a size of 3000000000 is
// printed as -1294967296.
std::string SignedNarrow(std::int64_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

// The pieces are only views. Temporaries such as the result of Signed live until the end of the
// full expression that calls Join, which is long enough because the text is copied here. A list
// kept for later use would dangle.
std::wstring Join(std::initializer_list<std::wstring_view> pieces) {
  std::wstring text;
  for (const auto piece : pieces) text.append(piece);
  return text;
}

}  // namespace

std::wstring CurlSucceededText(std::wstring_view url) { return Join({L"DownloadFileByCurl:", url, L", 下载成功"}); }

std::wstring CancelledText(std::wstring_view url) { return Join({L"下载文件 ", url, L" 被取消"}); }

std::wstring SwitchToWinHttpText() { return L"使用DownloadFileByCurl失败， 切换到WinHTTP_DowndLoadFile下载"; }

std::wstring CurlFromText(std::wstring_view path, std::wstring_view url) {
  return Join({L"DownloadFileByCurl ", path, L" from ", url});
}

std::wstring WinHttpFromText(std::wstring_view path, std::wstring_view url) {
  return Join({L"DownLoadFile ", path, L" from ", url});
}

std::wstring WinHttpSucceededText(std::wstring_view url) { return Join({L"DownLoadFile:", url, L", 下载成功"}); }

std::wstring SwitchToMonikerText() { return L"使用WinHTTP_DowndLoadFile失败， 切换到URLDownloadToFile下载"; }

std::wstring DirectoryFailedText(std::wstring_view path) { return Join({L"文件路径创建失败：", path}); }

std::wstring StalledText(std::wstring_view transport, std::wstring_view url) {
  // The middle piece is a temporary string built around kStallSeconds, so the text follows the
  // constant when that changes.
  return Join({L"[", transport, L"] nothing arrived for " + std::to_wstring(kStallSeconds) + L" s, the attempt ends: ", url});
}

std::wstring TooSlowText(std::wstring_view transport, const RateFloor& floor, std::wstring_view url) {
  // Whole seconds, rounded down: the default floor reads "less than 1024 bytes/s over 60 s", and a
  // window of 1500 ms would read 1 s.
  return Join({L"[", transport, L"] less than " + std::to_wstring(floor.bytesPerSecond) + L" bytes/s over " +
                                    std::to_wstring(floor.windowMs / 1000) + L" s, the attempt ends: ",
               url});
}

std::wstring BodyRefusedText(std::wstring_view transport, BodyVerdict verdict, std::uint64_t maxBytes,
                             std::wstring_view url) {
  // Every verdict but kLongerThanAnnounced gets the size limit text, kGo included, so call this
  // only for a refused body. maxBytes is used in that second text alone.
  const std::wstring why = verdict == BodyVerdict::kLongerThanAnnounced
                               ? L"the body is longer than the server announced"
                               : L"the file would pass " + std::to_wstring(maxBytes) + L" bytes";
  return Join({L"[", transport, L"] ", why, L", the attempt ends: ", url});
}

std::wstring MonikerFailedText(std::wstring_view url, std::int32_t hresult) {
  char hex[16];
  // The cast to unsigned keeps the bit pattern, so E_FAIL is printed as 0x80004005. Ten characters
  // and the terminator fit the buffer.
  std::snprintf(hex, sizeof(hex), "0x%08x", static_cast<unsigned>(static_cast<std::uint32_t>(hresult)));
  const std::string narrow(hex);
  // Widening char by char is enough here, as the digits are plain ASCII.
  return Join({L"下载文件 ", url, L" 失败,HRESULT=", std::wstring(narrow.begin(), narrow.end())});
}

std::wstring CurlFailedText(int curlCode, long httpStatus, int flag, std::wstring_view url) {
  return Join({L"文件下载失败[curl_code=", Signed(curlCode), L", http_code_=", Signed(httpStatus),
               L", bWork=", Signed(flag), L"],\r\n url: ", url, L" "});
}

std::wstring WinHttpFailedText(std::wstring_view url, std::uint32_t lastError, std::uint32_t httpStatus, int result,
                               int flag) {
  // The error code is unsigned but printed signed: 12002 stays 12002, while 0xFFFFFFFF becomes -1.
  return Join({L"下载文件 ", url, L" 失败,getLastError()=", Signed(lastError), L",dwStatusCode=",
               Signed(httpStatus), L",bResult=", Signed(result), L",bWork=", Signed(flag)});
}

std::string PostFailedText(int attempt, std::string_view url, std::size_t bodySize, std::int32_t declaredLength,
                           int statusCode) {
  return "CPublicFunction::PostData failed, retrycount[" + SignedNarrow(attempt) + "], url[" + std::string(url) +
         "], senddata[], senddatasize[" + SignedNarrow(static_cast<std::int64_t>(bodySize)) + "], len[" +
         SignedNarrow(declaredLength) + "], code[" + SignedNarrow(statusCode) + "], ";
}

std::string PostGaveUpText(int attempt, std::string_view url, std::size_t bodySize, std::uint32_t lastError) {
  // Unlike in WinHttpFailedText, the error code stays unsigned here: 0xFFFFFFFF is printed as
  // 4294967295.
  return "CPublicFunction::PostData if (!suc) retrycount[" + SignedNarrow(attempt) + "], url[" + std::string(url) +
         "], senddata[], senddatasize[" + SignedNarrow(static_cast<std::int64_t>(bodySize)) + "], lasterr[" +
         std::to_string(lastError) + "]";
}

}  // namespace net
