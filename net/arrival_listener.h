// Who follows a file's bytes while it downloads: the package's unpacking,
// which reads each part once it is on disk. Called on the downloading
// thread. No Windows API here.
#pragma once

#include <cstdint>

#include "net/byte_ranges.h"

namespace net {

class ArrivalListener {
 public:
  // held: the download's bytes on disk now; they stay as they are unless
  // StartedOver follows. total: the file's size, 0 while it is unknown.
  virtual void Arrived(const ByteRanges& held, std::uint64_t total) = 0;
  // The file is written anew from its start: nothing read from it holds.
  virtual void StartedOver() = 0;
  // The first byte the listener waits for, fetched before others when a
  // connection is free for it; 0 for none.
  virtual std::uint64_t Wanted() = 0;

 protected:
  ~ArrivalListener() = default;
};

}  // namespace net
