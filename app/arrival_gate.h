// Where the package's download and its unpacking meet: the download says
// which parts of the archive are on disk (net::ArrivalListener, on its own
// thread), and the unpacking's threads wait here for the parts they read.
// No Windows API here.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "net/arrival_listener.h"
#include "net/byte_ranges.h"

namespace app {

class ArrivalGate final : public net::ArrivalListener {
 public:
  // What the unpacking sees at one moment.
  struct View {
    std::uint64_t version = 0;     // changes with anything below
    std::uint64_t generation = 0;  // changes when the file starts over
    net::ByteRanges held;
    std::uint64_t total = 0;       // 0 while unknown
    bool ended = false;            // no more bytes come
    bool whole = false;            // ended with the whole file on disk
  };

  void Arrived(const net::ByteRanges& held, std::uint64_t total) override;
  void StartedOver() override;
  std::uint64_t Wanted() override { return wanted_.load(); }

  // The download is over: whole, with the file's size, or given up.
  void Ended(bool whole, std::uint64_t size);
  // What the unpacking would have fetched first (Wanted).
  void Want(std::uint64_t offset) { wanted_.store(offset); }

  View Look() const;
  // Blocks until the view differs from seen.
  View WaitForChange(const View& seen) const;
  // Blocks until [first, end) of the file of generation is on disk: false
  // once the file started over or no more bytes come without them.
  bool WaitFor(std::uint64_t generation, std::uint64_t first, std::uint64_t end) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  View state_;
  std::atomic<std::uint64_t> wanted_{0};
};

}  // namespace app
