// Progress and cancellation for URLDownloadToFileW. Lives on the caller's
// stack for one download: AddRef and Release count nothing. It also hears the
// HTTP status, because the moniker can save an error page and report success.
#pragma once

#include <windows.h>
#include <urlmon.h>

class CBindCallback : public IBindStatusCallback, public IHttpNegotiate {
 public:
  CBindCallback(volatile float* progress, volatile int* bWork) : m_pfProgress(progress), m_pbWork(bWork) {}
  virtual ~CBindCallback() = default;
  CBindCallback(const CBindCallback&) = delete;
  CBindCallback& operator=(const CBindCallback&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
  ULONG STDMETHODCALLTYPE Release() override { return 0; }

  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_NOTIMPL; }
  // Stores progress / maximum when both are known; E_ABORT once the caller's
  // flag is 0, which ends the download.
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  // IHttpNegotiate: adds no headers; remembers the response's status.
  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override;
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override;

  // The last HTTP status the moniker received; 0 when none.
  DWORD HttpStatus() const { return m_dwHttpStatus; }

 private:
  volatile float* m_pfProgress;
  volatile int* m_pbWork;
  DWORD m_dwHttpStatus = 0;
};
