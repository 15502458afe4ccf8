// Redirects over WinHTTP: followed while they stay on TLS, refused when an
// https request would go on over another scheme.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>

namespace net {

// Watches the redirects of one request, from before it is sent until its
// response has arrived; lives on the caller's stack meanwhile. It asks
// WinHTTP to refuse a redirect from https to http (Windows' default, set so
// that it holds whatever the default is) and hears every redirect itself,
// since the address a response came from cannot be asked of Wine.
class RedirectGuard {
 public:
  RedirectGuard(HINTERNET request, std::wstring url);
  RedirectGuard(const RedirectGuard&) = delete;
  RedirectGuard& operator=(const RedirectGuard&) = delete;

  // True when a redirect left https; the last error is then
  // ERROR_WINHTTP_REDIRECT_FAILED. Also true when the redirects could not be
  // watched on an https request.
  bool LeftHttps() const;

 private:
  static void CALLBACK OnStatus(HINTERNET request, DWORD_PTR context, DWORD status, void* information,
                                DWORD length);

  std::wstring url_;  // the address asked for now
  bool watching_ = false;
  bool left_ = false;
};

}  // namespace net
