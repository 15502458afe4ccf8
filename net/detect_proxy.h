#pragma once

#include <string>

#include "net/proxy_list.h"

// The proxy the user's Internet settings give for url. Sets kind (see
// net::ProxyKind) and the UTF-8 proxy and bypass texts (at most 255 bytes each)
// and returns the kind; returns -1, leaving kind alone, when automatic
// configuration answers that no proxy is needed.
int DetectProxy(const std::wstring& url, int& kind, std::string& proxy, std::string& bypass);
