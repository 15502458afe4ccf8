#include "net/winhttp_client.h"

#include <winhttp.h>

#include <new>
#include <vector>

#include "net/http_length.h"
#include "net/ie_proxy_config.h"
#include "net/winhttp_redirects.h"

namespace {

constexpr DWORD kHostChars = 260;
constexpr DWORD kPathChars = 1300;
constexpr int kTries = 3;

// Upper-case form of a supported verb, or null.
const wchar_t* NormalVerb(const std::wstring& verb) {
  // Compared ordinally, without regard to case or locale. The constant is returned rather than the
  // caller's spelling because HTTP methods are case-sensitive.
  for (const wchar_t* known : {L"GET", L"POST"}) {
    if (::CompareStringOrdinal(verb.c_str(), -1, known, -1, TRUE) == CSTR_EQUAL) return known;
  }
  return nullptr;
}

// A header of any length, as text; empty when it cannot be read.
std::wstring QueryHeaderText(HINTERNET request, DWORD infoLevel) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, infoLevel, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
  // The call without a buffer is meant to fail with this error and leave the needed byte count in
  // size. Another error, such as a missing header, gives empty text.
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::wstring();
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::WinHttpQueryHeaders(request, infoLevel, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return std::wstring();
  }
  // size counts bytes, and after a successful read it leaves out the terminator, so this cuts the
  // text to its real length.
  text.resize(size / sizeof(wchar_t));
  return text;
}

// Passes the body along with the headers, its size given as both the optional and the total
// length, so no later write call is needed. The cast is there because the API takes a non-const
// pointer.
BOOL Send(HINTERNET request, const void* body, std::uint32_t size) {
  return ::WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, const_cast<void*>(body), size, size, 0);
}

}  // namespace

WinHttpClient::WinHttpClient(std::wstring url) : url(std::move(url)) {}

bool WinHttpClient::SendRequest(const std::wstring& verb, const void* body, std::uint32_t size) {
  if (url.empty()) {
    lastError = ERROR_PATH_NOT_FOUND;
    return false;
  }
  const wchar_t* method = NormalVerb(verb);
  if (!method) {
    lastError = ERROR_INVALID_PARAMETER;
    return false;
  }
  // The session is kept for later calls, so userAgent counts only at the first one. The timeouts
  // are applied again on every call.
  if (!session) {
    session.reset(::WinHttpOpen(userAgent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
      lastError = ::GetLastError();
      return false;
    }
  }
  ::WinHttpSetTimeouts(session.get(), resolveTimeout, connectTimeout, sendTimeout, receiveTimeout);

  wchar_t host[kHostChars] = {};
  std::vector<wchar_t> path(kPathChars, L'\0');
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = kHostChars;
  parts.lpszUrlPath = path.data();  // the query stays with the path
  parts.dwUrlPathLength = kPathChars;
  // Fails too when the host or the path with its query does not fit its buffer; nothing is
  // truncated.
  if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
    lastError = ::GetLastError();
    return false;
  }
  net::UniqueInternet connection(::WinHttpConnect(session.get(), host, parts.nPort, 0));
  if (!connection) {
    lastError = ::GetLastError();
    return false;
  }
  const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  net::UniqueInternet request(::WinHttpOpenRequest(connection.get(), method, path.data(), nullptr,
                                                   WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!request) {
    lastError = ::GetLastError();
    return false;
  }
  // Made before the first send so that it covers every try, and declared after the request so that
  // it is destroyed before the handle is closed.
  const net::RedirectGuard redirects(request.get(), url);

  bool responseRead = false;
  bool allocationFailed = false;
  bool cutShort = false;
  for (int tryNumber = 0; tryNumber < kTries && !responseRead; ++tryNumber) {
    if (!extraHeaders.empty() &&
        !::WinHttpAddRequestHeaders(request.get(), extraHeaders.c_str(), static_cast<DWORD>(-1L),
                                    WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
      // Only noted: the request is still sent.
      lastError = ::GetLastError();
    }
    if (!Send(request.get(), body, size)) {
      lastError = ::GetLastError();
      // True means a send through the script's proxy has succeeded and its response can be
      // received below. False uses up this try, and the next one sends again on the same handle.
      if (!SendThroughUserProxy(request.get(), body, size)) continue;
    }
    if (!::WinHttpReceiveResponse(request.get(), nullptr)) {
      // A failed receive uses up a try as well, and the next try sends the whole body again.
      lastError = ::GetLastError();
      continue;
    }
    // The report does not go on in the clear: no response is taken from there.
    if (redirects.LeftHttps()) {
      lastError = ::GetLastError();
      return false;
    }
    ReadResponse(request.get(), allocationFailed, cutShort);
    responseRead = true;
  }
  return responseRead && !allocationFailed && !cutShort;
}

// After a failed send: an automatic configuration script is asked and its
// proxy used at once; a manual proxy is set for the next try. True when a send
// went out here.
bool WinHttpClient::SendThroughUserProxy(HINTERNET request, const void* body, std::uint32_t size) {
  net::IeProxyConfig settings;
  if (!settings.Read()) {
    lastError = ::GetLastError();
    return false;
  }
  const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& config = settings.get();
  if (config.lpszAutoConfigUrl) {
    WINHTTP_AUTOPROXY_OPTIONS options = {};
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT | WINHTTP_AUTOPROXY_CONFIG_URL;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP;
    options.lpszAutoConfigUrl = config.lpszAutoConfigUrl;
    // As in proxy discovery: whoever answers WPAD gets no Windows
    // credentials.
    options.fAutoLogonIfChallenged = FALSE;
    net::ProxyInfo proxy;
    if (!::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, proxy.put())) {
      lastError = ::GetLastError();
      return false;
    }
    WINHTTP_PROXY_INFO info = proxy.get();
    if (!::WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof(info))) {
      lastError = ::GetLastError();
      return false;
    }
    if (Send(request, body, size)) return true;
    lastError = ::GetLastError();
  } else if (config.lpszProxy) {
    std::wstring proxyName = net::LimitProxyName(config.lpszProxy);
    std::wstring bypassList = net::LimitProxyName(config.lpszProxyBypass);
    WINHTTP_PROXY_INFO info = {};
    info.dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    info.lpszProxy = proxyName.data();
    info.lpszProxyBypass = bypassList.data();
    if (!::WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof(info))) lastError = ::GetLastError();
  }
  return false;
}

void WinHttpClient::ReadResponse(HINTERNET request, bool& allocationFailed, bool& cutShort) {
  std::int32_t declared = 0;
  // Cleared first, so that a response without a length does not show the value of an earlier call.
  responseLength = 0;
  if (net::FindContentLength(QueryHeaderText(request, WINHTTP_QUERY_RAW_HEADERS_CRLF), declared)) {
    responseLength = declared;
  }
  statusText = QueryHeaderText(request, WINHTTP_QUERY_STATUS_CODE);

  responseBody.reset(new (std::nothrow) net::ResponseBuffer);
  // A capacity of 0 is treated like a failed allocation. The buffer is dropped so that
  // GetResponseBody returns null.
  if (!responseBody || responseBody->capacity() == 0) {
    responseBody.reset();
    allocationFailed = true;
    return;
  }
  std::vector<char> chunk;
  bool readFailed = false;
  for (;;) {
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(request, &available)) {
      lastError = ::GetLastError();
      readFailed = true;
      break;
    }
    // Zero bytes available marks the end of the body.
    if (available == 0) break;
    const DWORD wanted = net::ReadChunkBytes(available);
    try {
      chunk.resize(wanted);
    } catch (const std::bad_alloc&) {
      allocationFailed = true;
      break;
    }
    DWORD read = 0;
    if (!::WinHttpReadData(request, chunk.data(), wanted, &read)) {
      lastError = ::GetLastError();
      readFailed = true;
      break;
    }
    if (read == 0) break;
    if (!responseBody->Append(chunk.data(), read)) {
      allocationFailed = true;
      break;
    }
  }
  receivedLength = static_cast<std::uint32_t>(responseBody->size());
  // Fewer bytes than declared: the connection ended early, the body is not whole.
  if (responseLength > 0 && receivedLength < static_cast<std::uint32_t>(responseLength)) {
    cutShort = true;
    // A failed read has already stored its own, more exact error; this one is for a body that
    // seemed to end normally.
    if (!readFailed) lastError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
  }
}
