// Telling a transfer that has stopped moving from a slow one. No Windows API.
#pragma once

#include <cstdint>

namespace net {

// An attempt that receives no byte for this long gives way to the next one.
inline constexpr std::uint32_t kStallSeconds = 30;

class StallWatch {
 public:
  explicit StallWatch(std::uint32_t limitMs = kStallSeconds * 1000) : limitMs_(limitMs) {}

  // Called with the bytes received so far and a millisecond clock (which may
  // wrap): true once the count has not moved for the limit.
  bool Stalled(std::uint64_t bytes, std::uint32_t nowMs) {
    if (!started_ || bytes != bytes_) {
      started_ = true;
      bytes_ = bytes;
      sinceMs_ = nowMs;
      return false;
    }
    return static_cast<std::uint32_t>(nowMs - sinceMs_) >= limitMs_;
  }

 private:
  std::uint32_t limitMs_;
  bool started_ = false;
  std::uint64_t bytes_ = 0;
  std::uint32_t sinceMs_ = 0;
};

}  // namespace net
