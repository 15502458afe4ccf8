// A synchronous WinHTTP request that the caller's keep-working flag can stop
// while it is blocked (connecting, waiting for the answer, reading a body
// that stalls): the request handle is closed from a timer thread once the
// flag is 0, which ends the pending call with ERROR_WINHTTP_OPERATION_CANCELLED.
// Checking the flag between chunks alone would leave a stalled attempt
// running for its whole timeout, and the shutdown would have to terminate it.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <mutex>

#include "net/winhttp_handle.h"

namespace net {

class StoppableRequest {
 public:
  // Takes request; keepWorking may be null (nothing can stop it then).
  StoppableRequest(UniqueInternet request, const int* keepWorking);
  // Stops watching (waiting for a check that runs), then closes the handle
  // unless the stop already did.
  ~StoppableRequest();
  StoppableRequest(const StoppableRequest&) = delete;
  StoppableRequest& operator=(const StoppableRequest&) = delete;

  HINTERNET get() const { return request_; }

 private:
  static void CALLBACK Check(void* self, BOOLEAN);
  void CloseOnce();

  HINTERNET request_;
  const int* keepWorking_;
  std::mutex mutex_;
  bool closed_ = false;
  HANDLE timer_ = nullptr;
};

}  // namespace net
