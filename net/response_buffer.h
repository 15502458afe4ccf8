// Body of an HTTP response collected chunk by chunk: starts with 10240 zeroed
// bytes and doubles its capacity whenever a chunk does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace net {

class ResponseBuffer {
 public:
  static constexpr std::size_t kInitialCapacity = 10240;
  // The received count is a 32-bit value: the body never grows past it.
  static constexpr std::size_t kMaxSize = UINT32_MAX;

  ResponseBuffer();
  ResponseBuffer(const ResponseBuffer&) = delete;
  ResponseBuffer& operator=(const ResponseBuffer&) = delete;

  // Appends bytes; false when a bigger buffer cannot be had, in which case
  // the bytes held so far stay as they are.
  bool Append(const void* bytes, std::size_t count);

  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }

  // Capacity after doubling current until needed fits; 0 when needed is
  // past limit.
  static std::size_t GrownCapacity(std::size_t current, std::size_t needed, std::size_t limit);

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace net
