// A download held in memory, with a ceiling: what the program decides from
// must not come back from a file a user can change. Small files only.
#pragma once

#include <cstddef>
#include <string>

namespace net {

class MemorySink {
 public:
  explicit MemorySink(std::size_t limit) : limit_(limit) {}

  // False, keeping none of data, when the bytes would pass the limit or
  // memory runs out; every later Append fails too until Clear.
  bool Append(const void* data, std::size_t size);
  // Empty again, for the next attempt.
  void Clear();

  const std::string& Bytes() const { return bytes_; }
  bool Refused() const { return refused_; }

 private:
  std::size_t limit_;
  std::string bytes_;
  bool refused_ = false;
};

}  // namespace net
