#include "net/curl_transfer.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "net/curl_proxy.h"
#include "net/detect_proxy.h"
#include "net/download_progress.h"
#include "net/transfer_messages.h"
#include "sys/public_function.h"

namespace net {
namespace {

constexpr long kTransferTimeoutSeconds = 5000;
constexpr long kMaxRedirects = 5;
// Fewer, larger socket reads than the 16 KiB default: each one is a system call.
constexpr long kReceiveBufferBytes = 1024 * 1024;

// The host part of an http(s) URL, for the proxy exception list.
std::string HostOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  std::size_t end = url.find_first_of(":/?#", start);
  if (end == std::string::npos) end = url.size();
  const std::size_t at = url.rfind('@', end);
  if (at != std::string::npos && at >= start) start = at + 1;
  return url.substr(start, end - start);
}

// The OpenSSL connection of the transfer; null over plain HTTP.
SSL* ConnectionTls(CURL* curl) {
  const curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
      info->backend != CURLSSLBACKEND_OPENSSL)
    return nullptr;
  return static_cast<SSL*>(info->internals);
}

// True when decrypted bytes wait in OpenSSL for libcurl's next read.
bool DecryptedWaiting(CURL* curl, TlsRecordPrefetch& prefetch) {
  SSL* tls = ConnectionTls(curl);
  return tls && prefetch.Attach(tls) && prefetch.DecryptBuffered(tls);
}

struct CertStoreCloser {
  void operator()(HCERTSTORE store) const { ::CertCloseStore(store, 0); }
};
using UniqueCertStore = std::unique_ptr<void, CertStoreCloser>;

constexpr char kServerAuthentication[] = "1.3.6.1.5.5.7.3.1";

// As libcurl's import of the Windows store decides, certificate by certificate.
bool MayAnchorServers(PCCERT_CONTEXT cert) {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  if (::CompareFileTime(&cert->pCertInfo->NotBefore, &now) > 0 ||
      ::CompareFileTime(&now, &cert->pCertInfo->NotAfter) > 0) {
    return false;
  }
  // A key usage, when there is one, must allow signing certificates.
  BYTE keyUsage[2] = {};
  ::SetLastError(0);
  if (::CertGetIntendedKeyUsage(cert->dwCertEncodingType, cert->pCertInfo, keyUsage, sizeof(keyUsage))) {
    if (!(keyUsage[0] & CERT_KEY_CERT_SIGN_KEY_USAGE)) return false;
  } else if (::GetLastError() != 0) {
    return false;
  }
  // The enhanced key usage (the certificate's, or the store's properties)
  // must name server authentication, or allow every use.
  DWORD size = 0;
  if (!::CertGetEnhancedKeyUsage(cert, 0, nullptr, &size)) return false;
  std::vector<BYTE> buffer(std::max<DWORD>(size, sizeof(CERT_ENHKEY_USAGE)));
  auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.data());
  if (!::CertGetEnhancedKeyUsage(cert, 0, usage, &size)) return false;
  if (usage->cUsageIdentifier == 0) return static_cast<HRESULT>(::GetLastError()) == CRYPT_E_NOT_FOUND;
  for (DWORD i = 0; i < usage->cUsageIdentifier; ++i) {
    if (std::strcmp(usage->rgpszUsageIdentifier[i], kServerAuthentication) == 0) return true;
  }
  return false;
}

}  // namespace

RootStore::~RootStore() { X509_STORE_free(store_); }

void RootStore::Load() {
  if (loaded_) return;
  loaded_ = true;
  UniqueX509Store store(X509_STORE_new());
  // The A form, which libcurl calls too: the i686 link keeps the delay-load
  // thunk only of functions the prebuilt archives call (cmake/DelayLoad.cmake),
  // and the W form's import pointer stayed null there.
  const UniqueCertStore roots(::CertOpenSystemStoreA(0, "ROOT"));
  if (!store || !roots) return;
  for (PCCERT_CONTEXT cert = nullptr; (cert = ::CertEnumCertificatesInStore(roots.get(), cert)) != nullptr;) {
    if (!cert->pbCertEncoded || !MayAnchorServers(cert)) continue;
    const unsigned char* encoded = cert->pbCertEncoded;
    X509* x509 = d2i_X509(nullptr, &encoded, static_cast<long>(cert->cbCertEncoded));
    if (!x509) continue;
    // A certificate the store holds twice is refused the second time, harmlessly.
    X509_STORE_add_cert(store.get(), x509);
    X509_free(x509);
  }
  store_ = store.release();
}

namespace {

CURLcode AdoptRootStore(CURL*, void* sslContext, void* roots) {
  X509_STORE* store = static_cast<const RootStore*>(roots)->get();
  // Without a store nothing verifies: the handshake fails, as with no anchors.
  if (!store || !X509_STORE_up_ref(store)) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslContext), store);
  return CURLE_OK;
}

}  // namespace

void UseRootStore(CURL* curl, const RootStore& roots) {
  curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AdoptRootStore);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<RootStore*>(&roots));
}

std::string ProxyForUrl(const std::wstring& url, const std::string& narrowUrl) {
  int kind = kProxyNone;
  std::string proxy;
  std::string bypass;
  if (DetectProxy(url, kind, proxy, bypass) < 0) return {};
  return CurlProxyFor(kind, proxy, bypass, HostOf(narrowUrl));
}

void SetRequestOptions(CURL* curl, const std::string& url, const std::string& proxy) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Every server of the installer speaks https: nothing, a redirect
  // included, goes on in the clear.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // The user's Internet settings name the proxy, as for the other two
  // transports; named here, so that libcurl reads no proxy variable of the
  // environment. A proxy asking for credentials fails the attempt.
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  // Peer and host verification stay on; the trust anchors are the Windows
  // ROOT store, the same ones the other two transports use.
  curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
}

void DecryptAhead(CURL* curl, TlsRecordPrefetch& prefetch) { DecryptedWaiting(curl, prefetch); }

void ReadWaitingRecords(CURL* curl, TlsRecordPrefetch& prefetch) {
  if (DecryptedWaiting(curl, prefetch)) {
    curl_easy_pause(curl, CURLPAUSE_RECV);
    curl_easy_pause(curl, CURLPAUSE_CONT);
  }
}

int ReportCurlFailure(std::string& curlCode, std::wstring& curlMessage, int resultCode, long httpStatus,
                      const int* bWork, const std::wstring& url) {
  curlMessage = CurlFailedText(resultCode, httpStatus, FlagValue(bWork), url);
  CPublicFunction::WriteLog(curlMessage);
  curlCode = std::to_string(resultCode);
  return 0;
}

}  // namespace net
