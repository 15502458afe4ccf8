// What every libcurl request of the installer shares: its options, the TLS
// record prefetch under its connection and the failure report. The file
// route (curl_file_download.cpp) and the memory route (curl_download.cpp)
// build on it.
#pragma once

// curl.h brings winsock2.h, which must come before windows.h.
#include "net/curl_handle.h"

#include <string>

#include "net/root_store.h"
#include "net/tls_record_prefetch.h"

namespace net {

inline constexpr wchar_t kCurlTransportName[] = L"DownloadFileByCurl";
// TLS bytes taken from the socket in one read; a few dozen records.
inline constexpr std::size_t kTlsPrefetchBytes = 512 * 1024;

// What the user's Internet settings give for url, as libcurl names it; ""
// goes direct.
std::string ProxyForUrl(const std::wstring& url, const std::string& narrowUrl);

// The options of one request for url: https only (redirects too), the named
// proxy and no proxy from the environment, the Windows ROOT store as the
// trust anchors, the whole-transfer limit, large socket reads. The caller
// adds the callbacks, its range and its stall rule.
void SetRequestOptions(CURL* curl, const std::string& url, const std::string& proxy);

// The request's connections verify against roots (loaded) instead of
// CURLSSLOPT_NATIVE_CA's import of their own.
void UseRootStore(CURL* curl, const RootStore& roots);

// libcurl reads on without checking the socket while OpenSSL has decrypted
// bytes: called after each block the write callback takes.
void DecryptAhead(CURL* curl, TlsRecordPrefetch& prefetch);
// Called as libcurl turns to wait on the socket (its progress callback). If
// the reply's remaining records already sit in the prefetch buffer, nothing
// more may come on the socket: pausing and resuming makes libcurl read them.
void ReadWaitingRecords(CURL* curl, TlsRecordPrefetch& prefetch);

// The failed attempt's message and code, logged; 0.
int ReportCurlFailure(std::string& curlCode, std::wstring& curlMessage, int resultCode, long httpStatus,
                      const int* bWork, const std::wstring& url);

}  // namespace net
