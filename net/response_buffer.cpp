/*
 * Collects chunks in one heap block that is replaced by a larger one when full; a failed
 * allocation is reported, not thrown.
 */
#include "net/response_buffer.h"

#include <cstring>
#include <new>

namespace net {

ResponseBuffer::ResponseBuffer()
    : data_(new (std::nothrow) char[kInitialCapacity]()), capacity_(data_ ? kInitialCapacity : 0) {}

std::size_t ResponseBuffer::GrownCapacity(std::size_t current, std::size_t needed, std::size_t limit) {
  if (needed > limit) return 0;
  // 10240 with 25000 needed goes to 20480, then 40960. Past half the limit it jumps to the limit,
  // as doubling could overshoot.
  std::size_t capacity = current == 0 ? kInitialCapacity : current;
  while (capacity < needed) capacity = capacity > limit / 2 ? limit : capacity * 2;
  return capacity;
}

bool ResponseBuffer::Append(const void* bytes, std::size_t count) {
  if (count == 0) return true;
  // Subtracting cannot wrap, whereas size_ + count could with a 32-bit size_t.
  if (count > kMaxSize - size_) return false;
  const std::size_t needed = size_ + count;
  if (needed > capacity_) {
    const std::size_t capacity = GrownCapacity(capacity_, needed, kMaxSize);
    if (capacity == 0) return false;
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
    if (!grown) return false;
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  std::memcpy(data_.get() + size_, bytes, count);
  size_ += count;
  return true;
}

}  // namespace net
