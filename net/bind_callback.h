// Progress and cancellation for URLDownloadToFileW. Lives on the caller's
// stack for one download: AddRef and Release count nothing. It also hears the
// HTTP status, because the moniker can save an error page and report success,
// and every redirect, because the moniker follows one from https to http.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <string>

#include "net/moniker_watchdog.h"

class CBindCallback : public IBindStatusCallback, public IHttpNegotiate {
 public:
  // url: where the download starts.
  CBindCallback(float* progress, int* bWork, std::wstring url)
      : m_pfProgress(progress), m_pbWork(bWork), m_strUrl(std::move(url)) {}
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
  // flag is 0, which ends the download, and from a redirect that leaves
  // https on. A download stopped or stalled (nothing for net::kStallSeconds)
  // while urlmon calls nothing is aborted by the watchdog.
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  // IHttpNegotiate: adds no headers; remembers the response's status.
  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override;
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override;

  // The last HTTP status the moniker received; 0 when none.
  DWORD HttpStatus() const { return m_dwHttpStatus; }
  // True once a redirect from https to another scheme was seen, or a further
  // request of an https download went out to an address not told: whatever
  // arrived after it is no download.
  bool RefusedRedirect() const { return m_bRefusedRedirect; }
  // True once the download was given up because nothing arrived.
  bool Stalled() const { return m_watchdog.Stalled(); }

 private:
  float* m_pfProgress;
  int* m_pbWork;
  std::wstring m_strUrl;  // the address asked for now
  DWORD m_dwHttpStatus = 0;
  int m_nRequests = 0;          // requests sent so far
  bool m_bTargetKnown = false;  // a redirect told where the next request goes
  bool m_bRefusedRedirect = false;
  // Ends the download from a timer thread when nothing calls back here.
  net::MonikerWatchdog m_watchdog{m_pbWork};
};
