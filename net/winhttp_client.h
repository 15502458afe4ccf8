// One HTTP request over WinHTTP and its response: status, declared length
// and body. A failed send is tried up to three times within one call, the
// later tries through the proxy the user's Internet settings name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "net/response_buffer.h"
#include "net/winhttp_handle.h"

class WinHttpClient {
 public:
  explicit WinHttpClient(std::wstring url);
  WinHttpClient(const WinHttpClient&) = delete;
  WinHttpClient& operator=(const WinHttpClient&) = delete;

  // verb is "GET" or "POST" in any letter case. True when a response of any
  // status was received whole (no fewer body bytes than its Content-Length);
  // the results below then describe it. A response cut short is not asked for
  // again within the call: the results describe what arrived, and the call
  // returns false.
  bool SendRequest(const std::wstring& verb, const void* body, std::uint32_t size);

  std::wstring GetStatusText() const { return statusText; }
  // Null until a response came or after a failed allocation.
  const net::ResponseBuffer* GetResponseBody() const { return responseBody.get(); }
  // The Content-Length value; 0 when there was none.
  std::int32_t GetResponseLength() const { return responseLength; }
  std::uint32_t GetReceivedLength() const { return receivedLength; }
  DWORD GetLastErrorCode() const { return lastError; }

  // Set by the caller before sending.
  std::wstring userAgent = L"WinHttpClient";
  std::wstring extraHeaders;
  int resolveTimeout = 0;  // 0: no limit
  int connectTimeout = 60000;
  int sendTimeout = 30000;
  int receiveTimeout = 30000;

 private:
  bool SendThroughUserProxy(HINTERNET request, const void* body, std::uint32_t size);
  void ReadResponse(HINTERNET request, bool& allocationFailed, bool& cutShort);

  std::wstring url;
  net::UniqueInternet session;
  DWORD lastError = 0;
  std::wstring statusText;
  std::unique_ptr<net::ResponseBuffer> responseBody;
  std::int32_t responseLength = 0;
  std::uint32_t receivedLength = 0;
};
