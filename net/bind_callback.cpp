#include "net/bind_callback.h"

#include "net/download_progress.h"
#include "net/url_scheme.h"

HRESULT STDMETHODCALLTYPE CBindCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (::IsEqualIID(iid, IID_IHttpNegotiate)) {
    *object = static_cast<IHttpNegotiate*>(this);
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
    if (net::RedirectLeavesHttps(m_strUrl, target)) m_bRefusedRedirect = true;
    m_strUrl = std::wstring(net::RedirectTarget(m_strUrl, target));
    m_bTargetKnown = true;
  } else if (statusCode == BINDSTATUS_SENDINGREQUEST) {
    // A further request whose address was not told (Wine follows redirects
    // without a word) may be going anywhere: not from https.
    if (m_nRequests > 0 && !m_bTargetKnown && net::IsHttpsUrl(m_strUrl)) m_bRefusedRedirect = true;
    ++m_nRequests;
    m_bTargetKnown = false;
  }
  if (m_bRefusedRedirect) return E_ABORT;
  m_watchdog.Received(progress);
  float fraction = 0;
  if (m_pfProgress && progress != 0 && net::ProgressFraction(progress, maximum, fraction)) {
    net::StoreProgress(m_pfProgress, fraction);
  }
  return net::Cancelled(m_pbWork) ? E_ABORT : S_OK;
}
