// Owners of the proxy records whose strings WinHTTP allocates for the caller.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>

namespace net {

// The current user's Internet Explorer proxy settings.
class IeProxyConfig {
 public:
  IeProxyConfig() = default;
  ~IeProxyConfig();
  IeProxyConfig(const IeProxyConfig&) = delete;
  IeProxyConfig& operator=(const IeProxyConfig&) = delete;

  // False when the settings cannot be read; GetLastError tells why.
  bool Read();
  const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& get() const { return config_; }

 private:
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config_ = {};
};

// A proxy returned by WinHttpGetProxyForUrl.
class ProxyInfo {
 public:
  ProxyInfo() = default;
  ~ProxyInfo();
  ProxyInfo(const ProxyInfo&) = delete;
  ProxyInfo& operator=(const ProxyInfo&) = delete;

  WINHTTP_PROXY_INFO* put();
  const WINHTTP_PROXY_INFO& get() const { return info_; }

 private:
  void Free();
  WINHTTP_PROXY_INFO info_ = {};
};

// Text for a named proxy: at most 260 characters, as the settings are copied.
std::wstring LimitProxyName(const wchar_t* text);

}  // namespace net
