/*
 * Answers urlmon's notifications during one download and turns what they told into the download's
 * result. OnProgress carries most of it: it tracks redirects and requests, passes body counts to
 * TakeBody and returns E_ABORT to end the transfer. The refusals it finds stay in members, beside
 * the status OnResponse stored, and Outcome weighs them against the binding's own result.
 */
#include "net/bind_callback.h"

#include "net/download_progress.h"
#include "net/transfer_messages.h"
#include "net/url_scheme.h"
#include "sys/public_function.h"

HRESULT STDMETHODCALLTYPE CBindCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (::IsEqualIID(iid, IID_IHttpNegotiate)) {
    *object = static_cast<IHttpNegotiate*>(this);
    // No AddRef goes with the pointer, because this object counts no references.
    return S_OK;
  }
  *object = nullptr;  // a failed QueryInterface hands out nothing
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBindCallback::OnStartBinding(DWORD, IBinding* binding) {
  m_watchdog.Started(binding);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBindCallback::OnStopBinding(HRESULT, LPCWSTR) {
  m_watchdog.Ended();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBindCallback::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) {
  if (additionalHeaders) *additionalHeaders = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBindCallback::OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) {
  if (additionalHeaders) *additionalHeaders = nullptr;
  m_dwHttpStatus = responseCode;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CBindCallback::OnProgress(ULONG progress, ULONG maximum, ULONG statusCode,
                                                    LPCWSTR statusText) {
  if (statusCode == BINDSTATUS_REDIRECTING) {
    const std::wstring target = statusText ? statusText : L"";
    // Compared before m_strUrl moves on, since the check needs the address that sent the redirect.
    if (net::RedirectLeavesHttps(m_strUrl, target)) m_bRefusedRedirect = true;
    m_strUrl = std::wstring(net::RedirectTarget(m_strUrl, target));
    m_bTargetKnown = true;
  } else if (statusCode == BINDSTATUS_SENDINGREQUEST) {
    // A further request whose address was not told (Wine follows redirects
    // without a word) may be going anywhere: not from https.
    if (m_nRequests > 0 && !m_bTargetKnown && net::IsHttpsUrl(m_strUrl)) m_bRefusedRedirect = true;
    // Counted after the check above, so the first request, whose address the constructor was
    // given, passes.
    ++m_nRequests;
    // A told target covers one request; the next needs its own redirect notice.
    m_bTargetKnown = false;
  }
  // The flag is not cleared again, so later notifications abort too.
  if (m_bRefusedRedirect) return E_ABORT;
  const bool data = statusCode == BINDSTATUS_BEGINDOWNLOADDATA || statusCode == BINDSTATUS_DOWNLOADINGDATA ||
                    statusCode == BINDSTATUS_ENDDOWNLOADDATA;
  if (data && !TakeBody(progress, maximum)) return E_ABORT;
  float fraction = 0;
  if (m_pfProgress && progress != 0 && net::ProgressFraction(progress, maximum, fraction)) {
    net::StoreProgress(m_pfProgress, fraction);
  }
  return net::Cancelled(m_pbWork) ? E_ABORT : S_OK;
}

bool CBindCallback::TakeBody(ULONG progress, ULONG maximum) {
  // The count is a ULONG: its steps, not its value, make the 64-bit total.
  m_received += static_cast<ULONG>(progress - m_lastProgress);
  // If 0xFFFFFF00 is followed by a wrapped 0x100, the unsigned step is 0x200 and m_received
  // becomes 0x100000100.
  m_lastProgress = progress;
  m_watchdog.Received(m_received);
  // A maximum of 0 means the size was not announced, which leaves only the caller's limit.
  const net::BodyBounds bounds{maximum != 0 ? std::optional<std::uint64_t>(maximum) : std::nullopt, 0,
                               m_limits.maxBytes};
  m_refused = net::CheckBody(bounds, m_received);
  return m_refused == net::BodyVerdict::kGo;
}

// Later checks overrule earlier ones: a refused body hides a refused redirect, which hides a bad
// status. A binding that already failed keeps its code unless one of those two refusals applies.
HRESULT CBindCallback::Outcome(HRESULT result, const wchar_t* transport, const std::wstring& url) const {
  if (result == S_OK && !net::AnswerDelivers(static_cast<long>(m_dwHttpStatus))) result = INET_E_DOWNLOAD_FAILURE;
  if (m_bRefusedRedirect) result = INET_E_REDIRECT_FAILED;
  if (m_refused != net::BodyVerdict::kGo) {
    CPublicFunction::WriteLog(net::BodyRefusedText(transport, m_refused, m_limits.maxBytes, url));
    result = m_refused == net::BodyVerdict::kOverLimit ? HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)
                                                       : INET_E_DOWNLOAD_FAILURE;
  }
  // The watchdog's ending adds a log line only; result stays as decided above.
  switch (m_watchdog.Ending()) {
    case net::MonikerEnding::kStalled:
      CPublicFunction::WriteLog(net::StalledText(transport, url));
      break;
    case net::MonikerEnding::kTooSlow:
      CPublicFunction::WriteLog(net::TooSlowText(transport, m_limits.floor, url));
      break;
    case net::MonikerEnding::kNone:
    case net::MonikerEnding::kStopped:
      break;
  }
  return result;
}
