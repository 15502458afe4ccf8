/*
 * Frees the proxy strings WinHTTP allocated, using GlobalFree, and keeps the thread's last error
 * intact meanwhile.
 */
#include "net/ie_proxy_config.h"

#include <string>

namespace net {
namespace {

void FreeString(LPWSTR& text) {
  if (text) ::GlobalFree(text);
  text = nullptr;
}

}  // namespace

IeProxyConfig::~IeProxyConfig() {
  // Cleanup may run before the caller looks at GetLastError, so the code is saved and put back.
  const DWORD error = ::GetLastError();
  FreeString(config_.lpszAutoConfigUrl);
  FreeString(config_.lpszProxy);
  FreeString(config_.lpszProxyBypass);
  ::SetLastError(error);
}

bool IeProxyConfig::Read() { return ::WinHttpGetIEProxyConfigForCurrentUser(&config_) != FALSE; }

ProxyInfo::~ProxyInfo() { Free(); }

void ProxyInfo::Free() {
  const DWORD error = ::GetLastError();
  FreeString(info_.lpszProxy);
  FreeString(info_.lpszProxyBypass);
  ::SetLastError(error);
}

WINHTTP_PROXY_INFO* ProxyInfo::put() {
  // Strings from an earlier query are released first; otherwise WinHTTP would overwrite the
  // pointers and leak them.
  Free();
  info_ = {};
  return &info_;
}

std::wstring LimitProxyName(const wchar_t* text) {
  constexpr std::size_t kMax = 260 - 1;  // a 260-character buffer with its terminator
  std::wstring value = text ? text : L"";
  if (value.size() > kMax) value.resize(kMax);
  return value;
}

}  // namespace net
