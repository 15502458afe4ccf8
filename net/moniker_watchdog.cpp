/*
 * Aborts a moniker binding from a timer when the caller cancels, data stalls or the rate is too
 * low. Started takes a reference to the binding, Received records the byte count, and Ended gives
 * the reference back. These calls and the timer may run on different threads, so mutex_ guards the
 * state they share; Ending tells why the watchdog stepped in.
 */
#include "net/moniker_watchdog.h"

#include "net/download_progress.h"

namespace net {
namespace {

constexpr DWORD kCheckMs = 500;

}  // namespace

MonikerWatchdog::MonikerWatchdog(const int* keepWorking, const RateFloor& floor)
    : keepWorking_(keepWorking), floor_(floor) {
  if (!::CreateTimerQueueTimer(&timer_, nullptr, &MonikerWatchdog::Check, this, kCheckMs, kCheckMs,
                               WT_EXECUTEDEFAULT)) {
    timer_ = nullptr;  // the callback still ends a download that reports progress
  }
}

MonikerWatchdog::~MonikerWatchdog() {
  const DWORD error = ::GetLastError();
  // INVALID_HANDLE_VALUE makes the deletion wait for a running Check, so none touches the object
  // afterwards. Waiting while holding mutex_ would deadlock, as Check takes it.
  if (timer_ != nullptr) ::DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
  LetGo();
  ::SetLastError(error);
}

void MonikerWatchdog::Started(IBinding* binding) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // The first binding is kept until it is let go; null and later ones are ignored.
  if (binding_ != nullptr || binding == nullptr) return;
  binding_ = binding;
  binding_->AddRef();
  const DWORD now = ::GetTickCount();
  // Both results are dropped: the calls only hand over the byte count and time at the start.
  watch_.Stalled(bytes_, now);
  floor_.TooSlow(bytes_, now);
}

void MonikerWatchdog::Received(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> lock(mutex_);
  bytes_ = bytes;
  watch_.Stalled(bytes_, ::GetTickCount());
}

void MonikerWatchdog::Ended() { LetGo(); }

MonikerEnding MonikerWatchdog::Ending() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ending_;
}

void MonikerWatchdog::LetGo() {
  IBinding* binding = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    binding = binding_;
    // Clearing the pointer under the lock means the reference is released once, even if Ended and
    // the destructor both come here. Release itself runs outside the lock, as it may call into
    // other code.
    binding_ = nullptr;
  }
  if (binding) binding->Release();
}

void CALLBACK MonikerWatchdog::Check(void* self, BOOLEAN) {
  auto* watchdog = static_cast<MonikerWatchdog*>(self);
  IBinding* binding = nullptr;
  {
    const std::lock_guard<std::mutex> lock(watchdog->mutex_);
    // Once an ending is set, later ticks do nothing, so the first reason stands and Abort is
    // called once.
    if (watchdog->binding_ == nullptr || watchdog->ending_ != MonikerEnding::kNone) return;
    const DWORD now = ::GetTickCount();
    // Both checks run on every tick, before a reason is chosen. Cancellation outranks a stall, and
    // a stall outranks a low rate.
    const bool stalled = watchdog->watch_.Stalled(watchdog->bytes_, now);
    const bool tooSlow = watchdog->floor_.TooSlow(watchdog->bytes_, now);
    if (Cancelled(watchdog->keepWorking_)) {
      watchdog->ending_ = MonikerEnding::kStopped;
    } else if (stalled) {
      watchdog->ending_ = MonikerEnding::kStalled;
    } else if (tooSlow) {
      watchdog->ending_ = MonikerEnding::kTooSlow;
    } else {
      return;
    }
    binding = watchdog->binding_;
    // This extra reference keeps the binding alive through Abort, even if LetGo drops the other
    // one meanwhile.
    binding->AddRef();
  }
  // Outside the lock: the abort may call the bind callback back.
  binding->Abort();
  binding->Release();
}

}  // namespace net
