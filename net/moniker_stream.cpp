#include <windows.h>
#include <urlmon.h>

#include <atomic>

#include "net/bind_callback.h"
#include "net/download_file.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/moniker_stream.h"
#include "net/transfer_messages.h"
#include "sys/handles.h"
#include "sys/public_function.h"

namespace {

constexpr ULONG kReadChunk = 16 * 1024;
// The longest wait for news of a binding before the loop looks at the flag.
constexpr DWORD kWaitMs = 1000;

// The bind callback (progress, cancel, HTTP status, redirects, limits, the
// watchdog), plus what a stream binding passes on to it. The binding is
// asynchronous and pulls its data: only then does urlmon hand the body over
// as it arrives instead of through a cache file (a synchronous binding, or
// one that does not pull, always gets one). The bind information is a plain
// GET of the newest version, never read from the cache nor written to it.
// Every notification wakes the thread waiting for the binding's end.
class StreamBindCallback : public CBindCallback {
 public:
  StreamBindCallback(float* progress, int* bWork, std::wstring url, const net::TransferLimits& limits,
                     const net::TakeChunk& take)
      : CBindCallback(progress, bWork, std::move(url), limits), m_take(take) {}

  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override {
    if (binding) {
      binding->AddRef();
      m_binding.reset();
      *m_binding.put() = binding;
    }
    return CBindCallback::OnStartBinding(reserved, binding);
  }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override {
    const HRESULT result = CBindCallback::OnProgress(progress, maximum, statusCode, statusText);
    Wake();
    return result;
  }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR text) override {
    CBindCallback::OnStopBinding(result, text);
    m_bindResult = result;
    m_stopped = true;
    m_binding.reset();
    Wake();
    return S_OK;
  }
  // Reads what is there now, to E_PENDING: a pulling binding says no more
  // until then.
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
    Wake();
    if (medium == nullptr || medium->tymed != TYMED_ISTREAM || medium->pstm == nullptr || FAILED(m_readResult)) {
      return S_OK;
    }
    char chunk[kReadChunk];
    for (;;) {
      ULONG got = 0;
      const HRESULT result = medium->pstm->Read(chunk, kReadChunk, &got);
      if (got > 0) {
        const HRESULT taken = m_take(chunk, got);
        if (taken != S_OK) return Refuse(taken);
      }
      if (result == E_PENDING || result == S_FALSE || (result == S_OK && got == 0)) return S_OK;
      if (FAILED(result)) return Refuse(result);
    }
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
    if (flags == nullptr || info == nullptr) return E_INVALIDARG;
    *flags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA | BINDF_GETNEWESTVERSION | BINDF_NOWRITECACHE |
             BINDF_PRAGMA_NO_CACHE;
    const ULONG size = info->cbSize;
    ::ZeroMemory(info, size);
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
  }

  // True once the binding ended: no more data will come.
  bool Stopped() const { return m_stopped; }
  // What the body's reading ended with: a refused chunk or a failed read,
  // else the binding's own result.
  HRESULT Result() const { return FAILED(m_readResult) ? m_readResult : m_bindResult; }
  // Until the binding has news, or kWaitMs pass. urlmon brings the news
  // through this thread's messages, so they are handled meanwhile.
  void WaitForNews() {
    const HANDLE event = m_news.get();
    ::MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? &event : nullptr, kWaitMs, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

 private:
  void Wake() {
    if (m_news) ::SetEvent(m_news.get());
  }
  HRESULT Refuse(HRESULT result) {
    m_readResult = result;
    if (m_binding) m_binding->Abort();
    return result;
  }

  const net::TakeChunk& m_take;
  sys::ComPtr<IBinding> m_binding;
  HRESULT m_readResult = S_OK;
  HRESULT m_bindResult = E_FAIL;
  sys::UniqueHandle m_news{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::atomic<bool> m_stopped{false};
};

// The body read from the moniker's stream into take. The callback is
// registered on the bind context, so the binding asks it for IHttpNegotiate
// and it hears the HTTP status. The binding runs on this thread's messages
// until it stops (done, failed, or aborted by the callback or its watchdog).
HRESULT ReadStream(const std::wstring& url, StreamBindCallback& callback) {
  sys::ComPtr<IMoniker> moniker;
  HRESULT result = ::CreateURLMonikerEx(nullptr, url.c_str(), moniker.put(), URL_MK_UNIFORM);
  if (FAILED(result)) return result;
  sys::ComPtr<IBindCtx> context;
  result = ::CreateBindCtx(0, context.put());
  if (FAILED(result)) return result;
  result = ::RegisterBindStatusCallback(context.get(), static_cast<IBindStatusCallback*>(&callback), nullptr, 0);
  if (FAILED(result)) return result;
  sys::ComPtr<IStream> stream;
  result = moniker->BindToStorage(context.get(), nullptr, IID_IStream, stream.put_void());
  if (SUCCEEDED(result)) {
    while (!callback.Stopped()) callback.WaitForNews();
    result = callback.Result();
  }
  ::RevokeBindStatusCallback(context.get(), static_cast<IBindStatusCallback*>(&callback));
  return result;
}

}  // namespace

namespace net {

HRESULT ReadThroughMoniker(const std::wstring& url, float* progress, int* bWork, const TransferLimits& limits,
                           const wchar_t* transport, const TakeChunk& take) {
  StreamBindCallback callback(progress, bWork, url, limits, take);
  const HRESULT result = ReadStream(url, callback);
  // An error page, or a body after a redirect off https, is no download.
  return callback.Outcome(result, transport, url);
}

}  // namespace net

int DownloadToMemoryByMoniker(const std::wstring& url, int* bWork, net::MemorySink& sink,
                              const net::TransferLimits& limits) {
  const std::wstring uncachedUrl = url + L"?skq=" + std::to_wstring(static_cast<int>(::GetTickCount()));
  const HRESULT result =
      net::ReadThroughMoniker(uncachedUrl, nullptr, bWork, limits, L"DownloadToMemoryByMoniker",
                              [&sink](const char* data, ULONG size) {
                                return sink.Append(data, size) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
                              });
  if (result == S_OK) return 1;
  CPublicFunction::WriteLog(net::MonikerFailedText(uncachedUrl, result));
  return 0;
}
