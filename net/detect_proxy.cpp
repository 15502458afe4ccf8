#include "net/detect_proxy.h"

#include <windows.h>
#include <winhttp.h>

#include "net/ie_proxy_config.h"
#include "net/utf8_text.h"
#include "net/winhttp_handle.h"

namespace {

// Automatic configuration: true with the answer, false when it failed.
bool AskAutomaticProxy(const std::wstring& url, const wchar_t* scriptUrl, bool& found, std::string& proxy) {
  net::UniqueInternet session(::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                            WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
  if (!session) return false;
  WINHTTP_AUTOPROXY_OPTIONS options = {};
  if (scriptUrl) {
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = scriptUrl;
  } else {
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  // Whoever answers WPAD on a hotspot could ask for the user's Windows
  // credentials: a script behind a challenge is no script.
  options.fAutoLogonIfChallenged = FALSE;
  net::ProxyInfo info;
  if (!::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, info.put())) return false;
  found = info.get().lpszProxy != nullptr && *info.get().lpszProxy != L'\0';
  if (found) proxy = net::LimitProxyText(net::Utf8FromWide(info.get().lpszProxy));
  return true;
}

}  // namespace

int DetectProxy(const std::wstring& url, int& kind, std::string& proxy, std::string& bypass) {
  net::IeProxyConfig settings;
  const bool haveSettings = settings.Read();
  const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& config = settings.get();

  const bool useScript = haveSettings && config.lpszAutoConfigUrl != nullptr;
  // Detection is also tried when the settings could not be read; a script address takes precedence
  // over the detection flag.
  const bool useDetection = !haveSettings || (!useScript && config.fAutoDetect);
  if (useScript || useDetection) {
    bool found = false;
    if (AskAutomaticProxy(url, useScript ? config.lpszAutoConfigUrl : nullptr, found, proxy)) {
      if (!found) return -1;
      kind = net::kProxyAutomatic;
      return kind;
    }
  }

  if (haveSettings && config.lpszProxy != nullptr) {
    proxy = net::LimitProxyText(net::Utf8FromWide(config.lpszProxy));
    // bypass is written only here, so on every other path the caller's text stays as it was.
    if (config.lpszProxyBypass != nullptr) bypass = net::LimitProxyText(net::Utf8FromWide(config.lpszProxyBypass));
    kind = net::ChooseManualProxy(proxy);
  } else {
    kind = net::kProxyNone;
  }
  return kind;
}
