// JceWriter: the growable output stream of the JCE format. Integers take the
// shortest encoding that holds them; structs are any type with a member
// `void writeFields(JceWriter&) const` that writes its members in tag order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "report/jce_type.h"

namespace taf {

using JceBytes = std::vector<std::uint8_t>;

class JceWriter {
 public:
  JceWriter() = default;
  JceWriter(const JceWriter&) = delete;
  JceWriter& operator=(const JceWriter&) = delete;

  // Length becomes 0; the array is kept for the next writes.
  void reset() { length_ = 0; }
  // Valid until the writer is reset or written again.
  const std::uint8_t* data() const { return data_.get(); }
  std::uint32_t length() const { return length_; }
  std::uint32_t capacity() const { return capacity_; }
  JceBytes bytes() const { return JceBytes(data_.get(), data_.get() + length_); }

  void write(std::int8_t value, std::uint8_t tag);
  void write(std::int16_t value, std::uint8_t tag);
  void write(std::int32_t value, std::uint8_t tag);
  // Raises JceDecodeInvalidValue above kJceMaxStringLength bytes.
  void write(const std::string& value, std::uint8_t tag);
  void write(const JceBytes& value, std::uint8_t tag);

  template <typename T>
  void write(const std::vector<T>& list, std::uint8_t tag) {
    writeHead(kJceList, tag);
    writeCount(list.size());
    for (const T& element : list) write(element, 0);
  }

  // std::less on std::string compares bytes as unsigned, which is the wire order.
  template <typename K, typename V>
  void write(const std::map<K, V>& map, std::uint8_t tag) {
    writeHead(kJceMap, tag);
    writeCount(map.size());
    for (const auto& entry : map) {
      write(entry.first, 0);
      write(entry.second, 1);
    }
  }

  template <typename T, typename = decltype(std::declval<const T&>().writeFields(std::declval<JceWriter&>()))>
  void write(const T& structValue, std::uint8_t tag) {
    writeHead(kJceStructBegin, tag);
    structValue.writeFields(*this);
    writeHead(kJceStructEnd, 0);
  }

  // Optional struct members: written only when not at their default (0 for
  // numbers, empty for strings, bytes and containers).
  template <typename T>
  void writeOptional(const T& value, std::uint8_t tag) {
    if constexpr (std::is_arithmetic_v<T>) {
      if (value != 0) write(value, tag);
    } else {
      if (!value.empty()) write(value, tag);
    }
  }

  // The members alone, without StructBegin/StructEnd (top-level structs).
  template <typename T>
  void writeFields(const T& structValue) {
    structValue.writeFields(*this);
  }

 private:
  void writeHead(JceType type, std::uint8_t tag);
  void writeCount(std::size_t count);
  void append(const void* bytes, std::uint32_t n);
  void reserveFor(std::uint32_t n);

  std::unique_ptr<std::uint8_t[]> data_;
  std::uint32_t length_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace taf
