// Owner of a WinHTTP session, connection or request handle.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include "sys/handles.h"

namespace net {

struct InternetHandleTraits {
  using Type = HINTERNET;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::WinHttpCloseHandle(h); }
};
using UniqueInternet = sys::UniqueResource<InternetHandleTraits>;

}  // namespace net
