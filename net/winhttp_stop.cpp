#include "net/winhttp_stop.h"

#include "net/download_progress.h"

namespace net {
namespace {

// How soon a stop reaches a blocked call.
constexpr DWORD kCheckMs = 100;

}  // namespace

StoppableRequest::StoppableRequest(UniqueInternet request, const int* keepWorking)
    : request_(request.release()), keepWorking_(keepWorking) {
  if (keepWorking_ != nullptr && request_ != nullptr) {
    if (!::CreateTimerQueueTimer(&timer_, nullptr, &StoppableRequest::Check, this, kCheckMs, kCheckMs,
                                 WT_EXECUTEDEFAULT)) {
      timer_ = nullptr;  // the flag is still read between chunks
    }
  }
}

StoppableRequest::~StoppableRequest() {
  // The failed call's error is read after this owner has gone, as with the
  // other handle owners.
  const DWORD error = ::GetLastError();
  if (timer_ != nullptr) ::DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
  CloseOnce();
  ::SetLastError(error);
}

void CALLBACK StoppableRequest::Check(void* self, BOOLEAN) {
  auto* request = static_cast<StoppableRequest*>(self);
  if (Cancelled(request->keepWorking_)) request->CloseOnce();
}

void StoppableRequest::CloseOnce() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (closed_ || request_ == nullptr) return;
  closed_ = true;
  ::WinHttpCloseHandle(request_);
}

}  // namespace net
