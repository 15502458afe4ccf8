#include "net/bind_callback.h"

#include "net/download_progress.h"

HRESULT STDMETHODCALLTYPE CBindCallback::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;  // a failed QueryInterface hands out nothing
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBindCallback::OnProgress(ULONG progress, ULONG maximum, ULONG, LPCWSTR) {
  float fraction = 0;
  if (m_pfProgress && progress != 0 && net::ProgressFraction(progress, maximum, fraction)) {
    net::StoreProgress(m_pfProgress, fraction);
  }
  return net::Cancelled(m_pbWork) ? E_ABORT : S_OK;
}
