/*
 * Follows one request's redirects through WinHTTP's status callback and remembers whether a hop
 * left https. The constructor must run before the request is sent, and LeftHttps gives the verdict
 * afterwards.
 */
#include "net/winhttp_redirects.h"

#include "net/url_scheme.h"

namespace net {

RedirectGuard::RedirectGuard(HINTERNET request, std::wstring url) : url_(std::move(url)) {
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  ::WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
  // The callback gets this object back through the context value, so the guard must not move or
  // die while callbacks can still arrive.
  DWORD_PTR context = reinterpret_cast<DWORD_PTR>(this);
  watching_ = ::WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context)) &&
              ::WinHttpSetStatusCallback(request, OnStatus, WINHTTP_CALLBACK_FLAG_REDIRECT, 0) !=
                  WINHTTP_INVALID_STATUS_CALLBACK;
}

void CALLBACK RedirectGuard::OnStatus(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                                      DWORD length) {
  auto* guard = reinterpret_cast<RedirectGuard*>(context);
  if (!guard || status != WINHTTP_CALLBACK_STATUS_REDIRECT) return;
  std::wstring target;
  if (information) target.assign(static_cast<const wchar_t*>(information), length);
  while (!target.empty() && target.back() == L'\0') target.pop_back();
  // The hop is judged against the address that issued it, so url_ moves on only afterwards.
  if (RedirectLeavesHttps(guard->url_, target)) guard->left_ = true;
  guard->url_ = std::wstring(RedirectTarget(guard->url_, target));
}

bool RedirectGuard::LeftHttps() const {
  // Without a registered callback url_ is still the first address, so an https request counts as
  // having left.
  const bool left = left_ || (!watching_ && IsHttpsUrl(url_));
  if (left) ::SetLastError(ERROR_WINHTTP_REDIRECT_FAILED);
  return left;
}

}  // namespace net
