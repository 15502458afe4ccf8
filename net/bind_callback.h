// Progress and cancellation for the URL moniker's bindings. Lives on the
// caller's stack for one download: AddRef and Release count nothing. It also
// hears the HTTP status, because the moniker can save an error page and report
// success, every redirect, because the moniker follows one from https to
// http, and the body's size, which the limits bound (transfer_limits.h).
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <string>

#include "net/moniker_watchdog.h"
#include "net/transfer_limits.h"

class CBindCallback : public IBindStatusCallback, public IHttpNegotiate {
 public:
  // url: where the download starts.
  CBindCallback(float* progress, int* bWork, std::wstring url, const net::TransferLimits& limits = {})
      : m_pfProgress(progress), m_pbWork(bWork), m_strUrl(std::move(url)), m_limits(limits) {}
  virtual ~CBindCallback() = default;
  CBindCallback(const CBindCallback&) = delete;
  CBindCallback& operator=(const CBindCallback&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
  ULONG STDMETHODCALLTYPE Release() override { return 0; }

  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding* binding) override;
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_NOTIMPL; }
  // Stores progress / maximum when both are known; E_ABORT once the caller's
  // flag is 0, which ends the download, from a redirect that leaves https
  // on, and once the body passes what was announced or the limit. A download
  // stopped, stalled (nothing for net::kStallSeconds) or dripping while
  // urlmon calls nothing is aborted by the watchdog.
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  // IHttpNegotiate: adds no headers; remembers the response's status.
  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override;
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override;

  // The binding's result as the download's: S_OK only for the body of an
  // answer that delivers (2xx; the last status the moniker heard), reached
  // without a refused redirect (one from https to another scheme, or a
  // further request of an https download to an address not told) and left
  // whole by the limits. Logs why an attempt ended, as transport did.
  HRESULT Outcome(HRESULT bindResult, const wchar_t* transport, const std::wstring& url) const;

 private:
  // From the data notifications: false once the body is refused.
  bool TakeBody(ULONG progress, ULONG maximum);

  float* m_pfProgress;
  int* m_pbWork;
  std::wstring m_strUrl;  // the address asked for now
  DWORD m_dwHttpStatus = 0;
  int m_nRequests = 0;          // requests sent so far
  bool m_bTargetKnown = false;  // a redirect told where the next request goes
  bool m_bRefusedRedirect = false;
  net::TransferLimits m_limits;
  ULONG m_lastProgress = 0;
  std::uint64_t m_received = 0;  // past ULONG's 4 GiB too
  net::BodyVerdict m_refused = net::BodyVerdict::kGo;
  // Ends the download from a timer thread when nothing calls back here.
  net::MonikerWatchdog m_watchdog{m_pbWork, m_limits.floor};
};
