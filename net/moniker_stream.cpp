#include <windows.h>
#include <urlmon.h>

#include "net/bind_callback.h"
#include "net/download_file.h"
#include "net/download_progress.h"
#include "net/memory_sink.h"
#include "net/transfer_messages.h"
#include "sys/handles.h"
#include "sys/public_function.h"

namespace {

constexpr ULONG kReadChunk = 16 * 1024;

// The file route's callback (progress, cancel, HTTP status), plus what a
// stream binding passes on to it and the file route's own wrapper answers
// there: the notifications are accepted, and the bind information is a
// plain GET, never from the cache.
class StreamBindCallback : public CBindCallback {
 public:
  using CBindCallback::CBindCallback;
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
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
};

// The body read from the moniker's stream into sink; never through a file.
// The callback is registered on the bind context, so the binding asks it for
// IHttpNegotiate and it hears the HTTP status, as on the file route. Without
// BINDF_ASYNCHRONOUS the binding completes within BindToStorage.
HRESULT ReadStream(const std::wstring& url, CBindCallback& callback, int* bWork, net::MemorySink& sink) {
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
    // A stream handed out before the whole body came may ask to wait.
    if (result == E_PENDING) {
      ::Sleep(10);
      continue;
    }
    if (FAILED(result)) return result;
    if (got > 0 && !sink.Append(chunk, got)) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    if (result == S_FALSE || got == 0) return S_OK;
  }
}

}  // namespace

int DownloadToMemoryByMoniker(const std::wstring& url, int* bWork, net::MemorySink& sink) {
  const std::wstring uncachedUrl = url + L"?skq=" + std::to_wstring(static_cast<int>(::GetTickCount()));
  StreamBindCallback callback(nullptr, bWork, uncachedUrl);
  HRESULT result = ReadStream(uncachedUrl, callback, bWork, sink);
  // An error page is no download.
  if (result == S_OK && callback.HttpStatus() >= 400) result = INET_E_DOWNLOAD_FAILURE;
  if (result == S_OK) return 1;
  CPublicFunction::WriteLog(net::MonikerFailedText(uncachedUrl, result));
  return 0;
}
