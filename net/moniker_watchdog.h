// Ends a moniker download that was stopped or receives nothing. urlmon calls
// the bind callback only when something happens, so a download that stalls
// (or one stopped meanwhile) is ended from a timer thread by aborting its
// binding.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <mutex>

#include "net/stall_watch.h"

namespace net {

class MonikerWatchdog {
 public:
  // keepWorking may be null (only a stall ends the download then).
  explicit MonikerWatchdog(const int* keepWorking);
  // Stops the timer (waiting for a check that runs) and lets the binding go.
  ~MonikerWatchdog();
  MonikerWatchdog(const MonikerWatchdog&) = delete;
  MonikerWatchdog& operator=(const MonikerWatchdog&) = delete;

  // From the bind callback: the binding began, bytes arrived, it ended.
  void Started(IBinding* binding);
  void Received(ULONG bytes);
  void Ended();
  // True once the download was aborted because nothing arrived.
  bool Stalled() const;

 private:
  static void CALLBACK Check(void* self, BOOLEAN);
  void LetGo();

  const int* keepWorking_;
  mutable std::mutex mutex_;
  IBinding* binding_ = nullptr;
  ULONG bytes_ = 0;
  StallWatch watch_;
  bool aborted_ = false;
  bool stalled_ = false;
  HANDLE timer_ = nullptr;
};

}  // namespace net
