/*
 * Collects a body in memory up to a limit; one refusal blocks further appends until Clear.
 */
#include "net/memory_sink.h"

#include <new>

namespace net {

bool MemorySink::Append(const void* data, std::size_t size) {
  // bytes_ never exceeds limit_, so the subtraction cannot wrap, whereas adding size to the
  // current length could.
  if (refused_ || size > limit_ - bytes_.size()) {
    refused_ = true;
    return false;
  }
  try {
    bytes_.append(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    refused_ = true;
    return false;
  }
  return true;
}

void MemorySink::Clear() {
  bytes_.clear();
  refused_ = false;
}

}  // namespace net
