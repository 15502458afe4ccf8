// Ends a moniker download that was stopped, receives nothing, or receives
// too little (a drip below the rate floor). urlmon calls the bind callback
// only when something happens, so such a download is ended from a timer
// thread by aborting its binding.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <mutex>

#include "net/stall_watch.h"
#include "net/transfer_limits.h"

namespace net {

// Why the watchdog aborted the binding.
enum class MonikerEnding { kNone, kStopped, kStalled, kTooSlow };

class MonikerWatchdog {
 public:
  // keepWorking may be null (only the clock ends the download then).
  MonikerWatchdog(const int* keepWorking, const RateFloor& floor);
  // Stops the timer (waiting for a check that runs) and lets the binding go.
  ~MonikerWatchdog();
  MonikerWatchdog(const MonikerWatchdog&) = delete;
  MonikerWatchdog& operator=(const MonikerWatchdog&) = delete;

  // From the bind callback: the binding began, bytes arrived, it ended.
  void Started(IBinding* binding);
  void Received(std::uint64_t bytes);
  void Ended();
  MonikerEnding Ending() const;

 private:
  static void CALLBACK Check(void* self, BOOLEAN);
  void LetGo();

  const int* keepWorking_;
  mutable std::mutex mutex_;
  IBinding* binding_ = nullptr;
  std::uint64_t bytes_ = 0;
  StallWatch watch_;
  RateFloorWatch floor_;
  MonikerEnding ending_ = MonikerEnding::kNone;
  HANDLE timer_ = nullptr;
};

}  // namespace net
