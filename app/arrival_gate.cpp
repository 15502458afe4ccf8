#include "app/arrival_gate.h"

namespace app {

void ArrivalGate::Arrived(const net::ByteRanges& held, std::uint64_t total) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_.held = held;
    state_.total = total;
    ++state_.version;
  }
  changed_.notify_all();
}

void ArrivalGate::StartedOver() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_.held = net::ByteRanges();
    state_.total = 0;
    ++state_.generation;
    ++state_.version;
  }
  changed_.notify_all();
}

void ArrivalGate::Ended(bool whole, std::uint64_t size) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (whole) {
      state_.held = net::ByteRanges({{0, size}});
      state_.total = size;
    }
    state_.ended = true;
    state_.whole = whole;
    ++state_.version;
  }
  changed_.notify_all();
}

ArrivalGate::View ArrivalGate::Look() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

ArrivalGate::View ArrivalGate::WaitForChange(const View& seen) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return state_.version != seen.version; });
  return state_;
}

bool ArrivalGate::WaitFor(std::uint64_t generation, std::uint64_t first, std::uint64_t end) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return state_.generation != generation || state_.held.Holds(first, end) || state_.ended;
  });
  return state_.generation == generation && state_.held.Holds(first, end);
}

}  // namespace app
