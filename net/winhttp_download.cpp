#include "net/winhttp_download.h"

#include <windows.h>
#include <winhttp.h>

#include <new>
#include <vector>

#include "net/detect_proxy.h"
#include "net/download_progress.h"
#include "net/http_length.h"
#include "net/ie_proxy_config.h"
#include "net/memory_sink.h"
#include "net/resume_range.h"
#include "net/transfer_limits.h"
#include "net/transfer_messages.h"
#include "net/utf8_text.h"
#include "net/winhttp_handle.h"
#include "net/winhttp_redirects.h"
#include "net/winhttp_stop.h"
#include "sys/handles.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/user_dirs.h"

namespace {

constexpr wchar_t kUserAgent[] = L"A WinHTTP Example Program/1.0";
constexpr DWORD kTimeoutMs = 10000;
constexpr DWORD kUrlPartChars = 256;
// The Content-Length value is read as text of at most 64 bytes.
constexpr DWORD kLengthTextBytes = 64;

constexpr wchar_t kTransportName[] = L"WinHTTP_DowndLoadFile";
constexpr wchar_t kLogRangeRefused[] = L"[WinHTTP_DowndLoadFile] the server sent another part than asked for: ";
constexpr DWORD kHeaderTextChars = 256;
constexpr DWORD kRangeNotSatisfiable = 416;

// Where the body goes: a file, continued when resume allows, or memory.
struct BodyTarget {
  const std::wstring* path = nullptr;
  net::ResumeState* resume = nullptr;  // with path
  net::MemorySink* memory = nullptr;
};

// What the failure message and the log report.
struct Outcome {
  DWORD httpStatus = 0;
  BOOL lastResult = FALSE;
  net::BodyVerdict refused = net::BodyVerdict::kGo;
  bool tooSlow = false;
};

// What a hostile server may not do (transfer_limits.h), checked with each
// chunk before it is stored.
class BodyGuard {
 public:
  BodyGuard(const net::TransferLimits& limits, Outcome& outcome) : floor_(limits.floor), outcome_(outcome) {
    floor_.TooSlow(0, ::GetTickCount());  // the floor's clock starts with the request
  }
  // Before any byte: an answer that announces more than the limit.
  bool Admit(const net::BodyBounds& bounds) {
    bounds_ = bounds;
    return Take(0);
  }
  // False, last error set, once the body is refused or comes in a drip.
  bool Take(std::uint64_t bytes) {
    received_ += bytes;
    outcome_.refused = net::CheckBody(bounds_, received_);
    if (outcome_.refused != net::BodyVerdict::kGo) {
      ::SetLastError(outcome_.refused == net::BodyVerdict::kOverLimit ? ERROR_FILE_TOO_LARGE
                                                                      : ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
      return false;
    }
    outcome_.tooSlow = floor_.TooSlow(received_, ::GetTickCount());
    if (outcome_.tooSlow) ::SetLastError(ERROR_WINHTTP_TIMEOUT);
    return !outcome_.tooSlow;
  }

 private:
  net::BodyBounds bounds_;
  net::RateFloorWatch floor_;
  Outcome& outcome_;
  std::uint64_t received_ = 0;
};

// The named proxy for url when the user's settings give a manual one (kind
// 2); empty otherwise.
struct NamedProxy {
  std::wstring proxy;
  std::wstring bypass;
};
NamedProxy ManualProxyFor(const std::wstring& url) {
  int kind = net::kProxyNone;
  std::string proxy;
  std::string bypass;
  DetectProxy(url, kind, proxy, bypass);
  if (kind != net::kProxyManual) return NamedProxy();
  return {net::LimitProxyName(net::WideFromUtf8(proxy).c_str()), net::LimitProxyName(net::WideFromUtf8(bypass).c_str())};
}

// The session goes through the manual proxy when there is one. It is given to
// WinHttpOpen rather than set afterwards: the same for Windows, and Wine
// ignores WINHTTP_OPTION_PROXY.
HINTERNET OpenSession(const std::wstring& url) {
  const NamedProxy named = ManualProxyFor(url);
  if (named.proxy.empty()) {
    return ::WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                         WINHTTP_NO_PROXY_BYPASS, 0);
  }
  return ::WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NAMED_PROXY, named.proxy.c_str(),
                       named.bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : named.bypass.c_str(), 0);
}

// The declared length, when the server sent a readable one.
bool ReadDeclaredLength(HINTERNET request, std::uint64_t& length) {
  wchar_t text[kLengthTextBytes / sizeof(wchar_t)] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return false;
  }
  return net::ParseDecimalLength(std::wstring_view(text, size / sizeof(wchar_t)), length);
}

// Copies the body into file (or memory, when file is null) chunk by chunk.
// True when the body ended normally with at least one byte and, when a length
// was declared (expected != 0), with all of it: a connection closed early is
// no download.
// A continued file counts from startAt, the bytes already on disk.
bool CopyBody(HINTERNET request, HANDLE file, net::MemorySink* memory, std::uint64_t startAt, std::uint64_t expected,
              int* bWork, float* progress, BodyGuard& guard) {
  std::vector<char> chunk;
  std::uint64_t downloaded = startAt;
  for (;;) {
    if (net::Cancelled(bWork)) return false;
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(request, &available)) return false;
    if (available == 0) break;
    const DWORD wanted = net::ReadChunkBytes(available);
    try {
      if (chunk.size() < wanted) chunk.resize(wanted);
    } catch (const std::bad_alloc&) {
      return false;
    }
    DWORD read = 0;
    if (!::WinHttpReadData(request, chunk.data(), wanted, &read)) return false;
    if (read == 0) break;
    if (!guard.Take(read)) return false;
    if (file == nullptr) {
      if (!memory->Append(chunk.data(), read)) {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
      }
    } else {
      DWORD written = 0;
      if (!::WriteFile(file, chunk.data(), read, &written, nullptr) || written != read) return false;
    }
    downloaded += read;
    float fraction = 0;
    if (progress && net::ProgressFraction(downloaded, expected, fraction)) net::StoreProgress(progress, fraction);
  }
  if (expected != 0 && downloaded < expected) {
    ::SetLastError(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    return false;
  }
  return downloaded > startAt;
}

// One header as UTF-8 text; empty when the answer has none.
std::string HeaderText(HINTERNET request, DWORD query) {
  wchar_t text[kHeaderTextChars] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text, &size, WINHTTP_NO_HEADER_INDEX))
    return {};
  return net::Utf8FromWide(text);
}

// The size of the file at path, 0 when there is none (or it cannot be read).
std::uint64_t BytesOnDisk(const std::wstring& path) {
  const sys::UniqueHandle file = sys::OpenNoFollow(path, FILE_READ_ATTRIBUTES, sys::kShareAll);
  LARGE_INTEGER size = {};
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return 0;
  return static_cast<std::uint64_t>(size.QuadPart);
}

net::AnswerHeaders ReadAnswer(HINTERNET request, DWORD status) {
  net::AnswerHeaders answer;
  answer.status = static_cast<long>(status);
  answer.contentRange = HeaderText(request, WINHTTP_QUERY_CONTENT_RANGE);
  answer.etag = HeaderText(request, WINHTTP_QUERY_ETAG);
  answer.lastModified = HeaderText(request, WINHTTP_QUERY_LAST_MODIFIED);
  answer.contentEncoding = HeaderText(request, WINHTTP_QUERY_CONTENT_ENCODING);
  answer.lengthKnown = ReadDeclaredLength(request, answer.contentLength);
  return answer;
}

// Puts the file's write position where the answer's body goes: after the
// bytes on disk, or at the start of an emptied file. startAt is where.
bool PlaceBody(HANDLE file, const net::RangePlan& plan, const net::AnswerHeaders& answer, net::ResumeState& resume,
               std::uint64_t& startAt) {
  LARGE_INTEGER position = {};
  LARGE_INTEGER size = {};
  switch (net::DecideRange(plan, answer, resume)) {
    case net::RangeVerdict::kAppend:
      // Asked for as the file was; it must still hold those bytes. What lies
      // past them (the parts of several connections after a hole) goes.
      if (!::GetFileSizeEx(file, &size) || static_cast<std::uint64_t>(size.QuadPart) < plan.from) break;
      startAt = plan.from;
      resume.appended = true;
      position.QuadPart = static_cast<LONGLONG>(startAt);
      return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0 &&
             (static_cast<std::uint64_t>(size.QuadPart) == plan.from || ::SetEndOfFile(file) != 0);
    case net::RangeVerdict::kStartOver:
      // Only a file with bytes in it is emptied (a device cannot be).
      startAt = 0;
      if (::GetFileSizeEx(file, &size) && size.QuadPart == 0) return true;
      return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    case net::RangeVerdict::kRefuse:
      break;
  }
  resume.Forget();
  CPublicFunction::WriteLog(kLogRangeRefused + net::WideFromUtf8(answer.contentRange));
  ::SetLastError(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
  return false;
}

bool Download(const std::wstring& url, const BodyTarget& target, int* bWork, float* progress,
              const net::TransferLimits& limits, Outcome& outcome) {
  wchar_t host[kUrlPartChars] = {};
  wchar_t urlPath[kUrlPartChars] = {};
  wchar_t query[kUrlPartChars] = {};
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = kUrlPartChars;
  parts.lpszUrlPath = urlPath;
  parts.dwUrlPathLength = kUrlPartChars;
  parts.lpszExtraInfo = query;  // split off so that only the path is requested
  parts.dwExtraInfoLength = kUrlPartChars;
  if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return false;

  net::UniqueInternet session(OpenSession(url));
  if (!session) return false;
  ::WinHttpSetTimeouts(session.get(), kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);

  net::UniqueInternet connection(::WinHttpConnect(session.get(), host, parts.nPort, 0));
  if (!connection) return false;
  const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  net::UniqueInternet opened(::WinHttpOpenRequest(connection.get(), L"GET", urlPath, nullptr, WINHTTP_NO_REFERER,
                                                  WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!opened) return false;
  // A stop reaches the calls below even while one of them is blocked.
  const net::StoppableRequest request(std::move(opened), bWork);
  const net::RedirectGuard redirects(request.get(), url);
  BodyGuard guard(limits, outcome);

  // The bytes an earlier attempt left tell whether to ask for the rest.
  const net::RangePlan plan = target.path ? net::PlanRange(*target.resume, BytesOnDisk(*target.path)) : net::RangePlan();

  std::wstring headers = L"Accept: */*";
  if (plan.resume) {
    headers += L"\r\nRange: " + net::WideFromUtf8(plan.range) + L"\r\nIf-Range: " + net::WideFromUtf8(plan.ifRange);
  }
  outcome.lastResult = ::WinHttpAddRequestHeaders(request.get(), headers.c_str(), static_cast<DWORD>(-1L),
                                                  WINHTTP_ADDREQ_FLAG_ADD);
  if (outcome.lastResult) {
    outcome.lastResult =
        ::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
  }
  if (outcome.lastResult) outcome.lastResult = ::WinHttpReceiveResponse(request.get(), nullptr);
  if (outcome.lastResult && redirects.LeftHttps()) return false;
  if (outcome.lastResult) {
    DWORD size = sizeof(outcome.httpStatus);
    outcome.lastResult = ::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                               WINHTTP_HEADER_NAME_BY_INDEX, &outcome.httpStatus, &size,
                                               WINHTTP_NO_HEADER_INDEX);
  }
  if (outcome.httpStatus == kRangeNotSatisfiable && target.resume) target.resume->Forget();
  const bool partial = outcome.httpStatus == HTTP_STATUS_PARTIAL_CONTENT && target.path;
  if (!outcome.lastResult || (outcome.httpStatus != HTTP_STATUS_OK && !partial)) return false;

  // The declared length is needed for progress and, whenever the server
  // gives one, to tell a complete body from one cut short.
  const net::AnswerHeaders answer = ReadAnswer(request.get(), outcome.httpStatus);
  if (progress && !answer.lengthKnown) return false;
  // An announced body past the limit is refused before the file is touched.
  if (!guard.Admit({net::AnnouncedBodyBytes(answer), partial ? plan.from : 0, limits.maxBytes})) return false;
  // The file is made once the answer is good. Never through a link planted
  // in a per-user folder (sys/pinned_path.h).
  sys::UniqueHandle file;
  std::uint64_t startAt = 0;
  if (target.path) {
    file = sys::PinnedPath(*target.path, true).OpenForWriting(FILE_SHARE_WRITE, false);
    if (!file || !PlaceBody(file.get(), plan, answer, *target.resume, startAt)) return false;
  }
  const std::uint64_t expected = answer.lengthKnown ? startAt + answer.contentLength : 0;
  if (progress) net::StoreDownloadTotal(net::ClampToU32(expected));
  return CopyBody(request.get(), file.get(), target.memory, startAt, expected, bWork, progress, guard);
}

int Attempt(std::string& codeText, std::wstring& message, const std::wstring& url, const BodyTarget& target,
            int* bWork, float* progress, const net::TransferLimits& limits) {
  Outcome outcome;
  const bool succeeded = Download(url, target, bWork, progress, limits, outcome);
  const DWORD lastError = ::GetLastError();
  if (succeeded) return 1;
  if (outcome.tooSlow) {
    CPublicFunction::WriteLog(net::TooSlowText(kTransportName, limits.floor, url));
  } else if (lastError == ERROR_WINHTTP_TIMEOUT) {
    CPublicFunction::WriteLog(net::StalledText(kTransportName, url));
  }
  if (outcome.refused != net::BodyVerdict::kGo) {
    CPublicFunction::WriteLog(net::BodyRefusedText(kTransportName, outcome.refused, limits.maxBytes, url));
  }

  message = net::WinHttpFailedText(url, lastError, outcome.httpStatus, outcome.lastResult, net::FlagValue(bWork));
  CPublicFunction::WriteLog(message);
  const bool statusFailed = outcome.httpStatus != 0 && outcome.httpStatus != HTTP_STATUS_OK;
  codeText = std::to_string(static_cast<int>(statusFailed ? outcome.httpStatus : lastError));
  return 0;
}

}  // namespace

int WinHTTP_DowndLoadFile(std::string& codeText, std::wstring& message, const std::wstring& url,
                          const std::wstring& path, int* bWork, float* progress,
                          net::ResumeState* resume, const net::TransferLimits& limits) {
  CPublicFunction::WriteLog(net::WinHttpFromText(path, url));
  EnsureDirectoryExists(path);
  net::ResumeState fresh;  // a caller that keeps nothing between attempts
  BodyTarget target;
  target.path = &path;
  target.resume = resume ? resume : &fresh;
  return Attempt(codeText, message, url, target, bWork, progress, limits);
}

int WinHttpDownloadToMemory(std::string& codeText, std::wstring& message, const std::wstring& url,
                            const std::wstring& logName, int* bWork, net::MemorySink& sink,
                            const net::TransferLimits& limits) {
  CPublicFunction::WriteLog(net::WinHttpFromText(logName, url));
  BodyTarget target;
  target.memory = &sink;
  return Attempt(codeText, message, url, target, bWork, nullptr, limits);
}
