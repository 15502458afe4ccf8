/*
 * Bounds a download in size and in slowness. PackageLimits derives a cap from the expected size,
 * CheckBody holds announced and received bytes against such a cap, and RateFloorWatch averages the
 * speed over a sliding window of samples.
 */
#include "net/transfer_limits.h"

#include <algorithm>

#include "net/resume_range.h"

namespace net {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kPackageCeiling = 4096 * kMiB;
constexpr std::uint64_t kPackageMargin = 64 * kMiB;
constexpr std::uint64_t kPackageFactor = 4;

}  // namespace

// A size of 100 gives 4 * 100 + 64 = 464 MiB; from 1008 on the ceiling of 4096 MiB applies, as it
// does for an unknown size of 0.
TransferLimits PackageLimits(std::uint32_t appSizeMegabytes) {
  TransferLimits limits;
  limits.maxBytes = appSizeMegabytes == 0
                        ? kPackageCeiling
                        : std::min(kPackageCeiling, kPackageFactor * appSizeMegabytes * kMiB + kPackageMargin);
  return limits;
}

bool AnswerDelivers(long status) { return status >= 200 && status < 300; }

std::optional<std::uint64_t> AnnouncedBodyBytes(const AnswerHeaders& answer) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t total = 0;
  // A part announces its own length, not the total: 400-999 gives 600.
  if (answer.status == 206 && ParseContentRange(answer.contentRange, first, last, total)) return last - first + 1;
  if (answer.lengthKnown && answer.IdentityBody()) return answer.contentLength;
  return std::nullopt;
}

BodyVerdict CheckBody(const BodyBounds& bounds, std::uint64_t received) {
  if (bounds.announced && received > *bounds.announced) return BodyVerdict::kLongerThanAnnounced;
  if (bounds.maxBytes == 0) return BodyVerdict::kGo;
  // With a cap of 1000 and 400 bytes already on disk, 600 remain; an announced 700 is refused
  // before it arrives. An offset past the cap leaves 0 instead of wrapping.
  const std::uint64_t room = bounds.maxBytes > bounds.offset ? bounds.maxBytes - bounds.offset : 0;
  if (received > room || (bounds.announced && *bounds.announced > room)) return BodyVerdict::kOverLimit;
  return BodyVerdict::kGo;
}

bool RateFloorWatch::TooSlow(std::uint64_t bytes, std::uint32_t nowMs) {
  if (!started_) {
    started_ = true;
    startMs_ = nowMs;
    samples_[0] = {nowMs, bytes};
    count_ = 1;
    return false;
  }
  // Rounded up, so that kSteps steps span at least the whole window.
  const std::uint32_t step = (floor_.windowMs + kSteps - 1) / kSteps;
  if (static_cast<std::uint32_t>(nowMs - samples_[count_ - 1].ms) >= step) {
    if (count_ == kSteps + 1) {
      // The array is full: the oldest sample makes room.
      std::copy(samples_ + 1, samples_ + count_, samples_);
      --count_;
    }
    samples_[count_++] = {nowMs, bytes};
  }
  if (static_cast<std::uint32_t>(nowMs - startMs_) < floor_.graceMs) return false;
  // The average since the newest sample a whole window old (or since the
  // start, while there is none).
  const Sample* base = &samples_[0];
  for (int i = count_ - 1; i >= 0; --i) {
    if (static_cast<std::uint32_t>(nowMs - samples_[i].ms) >= floor_.windowMs) {
      base = &samples_[i];
      break;
    }
  }
  const std::uint64_t spanMs = static_cast<std::uint32_t>(nowMs - base->ms);
  if (spanMs == 0) return false;
  const std::uint64_t moved = bytes > base->bytes ? bytes - base->bytes : 0;
  // Multiplied out to avoid rounding: 5000 bytes in 2000 ms against a floor of 3000 compares
  // 5000000 with 6000000, too slow.
  return moved * 1000 < static_cast<std::uint64_t>(floor_.bytesPerSecond) * spanMs;
}

}  // namespace net
