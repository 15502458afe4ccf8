// Owner of one raw-DEFLATE z_stream. The stream stays at a fixed address
// (zlib keeps a pointer back to it), so the owner holds it on the heap.
#pragma once

#include <zlib.h>

#include <memory>

namespace zip {

class InflateStream {
 public:
  InflateStream();  // raw DEFLATE, 32 KiB window
  bool valid() const { return initialised_; }
  z_stream& get() { return *stream_; }
  // Ready for the next entry without a new allocation.
  void Reset() { inflateReset(stream_.get()); }

 private:
  struct End {
    void operator()(z_stream* stream) const;
  };
  std::unique_ptr<z_stream, End> stream_;
  bool initialised_ = false;
};

}  // namespace zip
