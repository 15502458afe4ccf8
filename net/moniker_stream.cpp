#include <windows.h>
#include <urlmon.h>

#include <atomic>

#include "net/bind_callback.h"
#include "net/download_file.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/transfer_messages.h"
#include "sys/handles.h"
#include "sys/public_function.h"

namespace {

constexpr ULONG kReadChunk = 16 * 1024;
// The longest wait for news of a binding before the loop looks at the flag.
constexpr DWORD kWaitMs = 1000;

// The file route's callback (progress, cancel, HTTP status, redirects,
// limits, the watchdog), plus what a stream binding passes on to it and the
// file route's own wrapper answers there: the notifications are accepted,
// and the bind information is a plain GET, never from the cache. Every
// notification wakes a reader waiting for data.
class StreamBindCallback : public CBindCallback {
 public:
  StreamBindCallback(int* bWork, std::wstring url, const net::TransferLimits& limits)
      : CBindCallback(nullptr, bWork, std::move(url), limits) {}

  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override {
    const HRESULT result = CBindCallback::OnProgress(progress, maximum, statusCode, statusText);
    Wake();
    return result;
  }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR text) override {
    CBindCallback::OnStopBinding(result, text);
    m_stopped = true;
    Wake();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override {
    Wake();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
    if (flags == nullptr || info == nullptr) return E_INVALIDARG;
    *flags = BINDF_GETNEWESTVERSION | BINDF_NOWRITECACHE | BINDF_PRAGMA_NO_CACHE;
    const ULONG size = info->cbSize;
    ::ZeroMemory(info, size);
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
  }

  // True once the binding ended: no more data will come.
  bool Stopped() const { return m_stopped; }
  // Until the binding has news, or kWaitMs pass. urlmon may bring the news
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

  sys::UniqueHandle m_news{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::atomic<bool> m_stopped{false};
};

// The body read from the moniker's stream into sink; never through a file.
// The callback is registered on the bind context, so the binding asks it for
// IHttpNegotiate and it hears the HTTP status, as on the file route. Without
// BINDF_ASYNCHRONOUS the binding completes within BindToStorage, or hands
// out the stream once the first bytes are there.
HRESULT ReadStream(const std::wstring& url, StreamBindCallback& callback, int* bWork, net::MemorySink& sink) {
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
  ::RevokeBindStatusCallback(context.get(), static_cast<IBindStatusCallback*>(&callback));
  if (FAILED(result)) return result;
  if (!stream) return E_UNEXPECTED;
  char chunk[kReadChunk];
  for (;;) {
    if (net::Cancelled(bWork)) return E_ABORT;
    ULONG got = 0;
    result = stream->Read(chunk, kReadChunk, &got);
    if (got > 0 && !sink.Append(chunk, got)) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    // A stream handed out before the whole body came asks to wait; after the
    // binding ended (aborted by the watchdog, say) nothing more comes.
    if (result == E_PENDING && got == 0) {
      if (callback.Stopped()) return E_ABORT;
      callback.WaitForNews();
      continue;
    }
    if (FAILED(result)) return result;
    if (result == S_FALSE || got == 0) return S_OK;
  }
}

}  // namespace

int DownloadToMemoryByMoniker(const std::wstring& url, int* bWork, net::MemorySink& sink,
                              const net::TransferLimits& limits) {
  const std::wstring uncachedUrl = url + L"?skq=" + std::to_wstring(static_cast<int>(::GetTickCount()));
  StreamBindCallback callback(bWork, uncachedUrl, limits);
  HRESULT result = ReadStream(uncachedUrl, callback, bWork, sink);
  // An error page, or a body after a redirect off https, is no download.
  result = callback.Outcome(result, L"DownloadToMemoryByMoniker", uncachedUrl);
  if (result == S_OK) return 1;
  CPublicFunction::WriteLog(net::MonikerFailedText(uncachedUrl, result));
  return 0;
}
