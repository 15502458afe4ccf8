// The URL moniker's body read from its stream (BindToStorage for IStream)
// with the bind flags that keep it out of the user's cache: the cache lies
// in the user's profile, where a program of the same account could change
// the body before the installer took it. Both moniker routes, into memory
// and into a file, read through here.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "net/transfer_limits.h"

namespace net {

// Takes the next chunk of the body; S_OK to go on, else the attempt ends
// with that result.
using TakeChunk = std::function<HRESULT(const char* data, ULONG size)>;

// Reads url (with its cache-busting query) chunk by chunk into take, with
// progress (may be null) and the caller's flag (may be null), the stall
// limit, the rate floor, the body limits and the redirect rule. The result
// as CBindCallback::Outcome judges it, logged under transport.
HRESULT ReadThroughMoniker(const std::wstring& url, float* progress, int* bWork, const TransferLimits& limits,
                           const wchar_t* transport, const TakeChunk& take);

}  // namespace net
