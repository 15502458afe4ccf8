// What a server with a valid certificate may still not do to a download: send
// more than it announced, more than the caller allows, or so little, so
// slowly, that every timeout stays alive. Plain rules; the transports apply
// them. No Windows API here.
#pragma once

#include <cstdint>
#include <optional>

namespace net {

struct AnswerHeaders;

// A drip: once graceMs have passed, an average below bytesPerSecond over the
// last windowMs ends the attempt.
struct RateFloor {
  std::uint32_t graceMs = 60000;
  std::uint32_t windowMs = 60000;
  std::uint32_t bytesPerSecond = 1024;
};

// The limits of one download, for every attempt of it (besides the stall
// limit, net::kStallSeconds, which holds for every download).
struct TransferLimits {
  std::uint64_t maxBytes = 0;  // the whole file, continued bytes included; 0: none
  RateFloor floor;
};

// The package: four times update.cfg's AppSize (megabytes) and 64 MiB more,
// at most 4 GiB; without an AppSize (0), 4 GiB.
TransferLimits PackageLimits(std::uint32_t appSizeMegabytes);

// A final answer whose body is the download: 2xx. A 3xx that is final is a
// redirect not followed, an error page is no file either.
bool AnswerDelivers(long status);

// The body length the answer announces: a part's range, else an identity
// body's Content-Length. None for a chunked body, and for an encoded one
// (its Content-Length counts the bytes before decoding).
std::optional<std::uint64_t> AnnouncedBodyBytes(const AnswerHeaders& answer);

enum class BodyVerdict {
  kGo,
  kLongerThanAnnounced,  // more than the answer announced
  kOverLimit,            // the file would pass maxBytes (announced or received)
};

// What one answer's body may fill.
struct BodyBounds {
  std::optional<std::uint64_t> announced;
  std::uint64_t offset = 0;    // bytes of the file before this body
  std::uint64_t maxBytes = 0;  // 0: none
};

// With the body bytes received so far (0 before the first: an announced size
// past the limit is refused before anything is written).
BodyVerdict CheckBody(const BodyBounds& bounds, std::uint64_t received);

// Tells a drip from a slow but working transfer (RateFloor).
class RateFloorWatch {
 public:
  explicit RateFloorWatch(RateFloor floor = RateFloor()) : floor_(floor) {}

  // Called with the bytes received so far and a millisecond clock (which may
  // wrap), as often as the transport can: true once the attempt is too slow.
  bool TooSlow(std::uint64_t bytes, std::uint32_t nowMs);

 private:
  struct Sample {
    std::uint32_t ms = 0;
    std::uint64_t bytes = 0;
  };
  // Samples at least windowMs / kSteps apart: the newest kSteps + 1 always
  // reach back over a whole window.
  static constexpr int kSteps = 8;

  RateFloor floor_;
  bool started_ = false;
  std::uint32_t startMs_ = 0;
  Sample samples_[kSteps + 1];
  int count_ = 0;  // samples_[0] is the oldest
};

}  // namespace net
