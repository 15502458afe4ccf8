/*
 * Encodes values into one growing byte array. Each write puts down a head with type and tag, then
 * any payload, and both go through append, which makes room before copying. Integers fall from the
 * wider overload to the narrower one while the value fits, so zero ends as a bare head.
 */
#include "report/jce_writer.h"

#include <cstring>
#include <limits>
#include <new>

#include "report/jce_exceptions.h"

namespace taf {

namespace {

void StoreBigEndian(std::uint8_t* out, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) {
    out[i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

}  // namespace

// Works in 64 bits so the sum cannot wrap. Growth doubles the needed size, not the old capacity:
// 10 bytes held plus 6 more gives 32. The old array is replaced only after the new one is filled,
// so a failed allocation leaves the content intact.
void JceWriter::reserveFor(std::uint32_t n) {
  const std::uint64_t needed = std::uint64_t{length_} + n;
  if (needed <= capacity_) return;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  if (needed > kMax) throw std::bad_alloc();
  const std::uint32_t grown = static_cast<std::uint32_t>(needed * 2 > kMax ? kMax : needed * 2);
  std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[grown]);
  if (length_ != 0) std::memcpy(bigger.get(), data_.get(), length_);
  data_ = std::move(bigger);
  capacity_ = grown;
}

// The source must not lie in this writer's own array, which reserveFor may free before the copy.
void JceWriter::append(const void* bytes, std::uint32_t n) {
  reserveFor(n);
  if (n != 0) std::memcpy(data_.get() + length_, bytes, n);
  length_ += n;
}

void JceWriter::writeHead(JceType type, std::uint8_t tag) {
  // A high nibble of 15 announces a separate tag byte, so tag 15 itself needs two bytes. String1
  // at tag 3 is 36; at tag 20 it is F6 14.
  if (tag < 15) {
    const std::uint8_t head = static_cast<std::uint8_t>((tag << 4) | type);
    append(&head, 1);
  } else {
    const std::uint8_t head[2] = {static_cast<std::uint8_t>(0xF0 | type), tag};
    append(head, 2);
  }
}

void JceWriter::writeCount(std::size_t count) {
  write(static_cast<std::int32_t>(count), 0);
}

void JceWriter::write(std::int8_t value, std::uint8_t tag) {
  if (value == 0) {
    writeHead(kJceZero, tag);
    return;
  }
  writeHead(kJceChar, tag);
  append(&value, 1);
}

void JceWriter::write(std::int16_t value, std::uint8_t tag) {
  if (value >= -128 && value <= 127) {
    write(static_cast<std::int8_t>(value), tag);
    return;
  }
  writeHead(kJceShort, tag);
  std::uint8_t payload[2];
  StoreBigEndian(payload, static_cast<std::uint16_t>(value), 2);
  append(payload, 2);
}

void JceWriter::write(std::int32_t value, std::uint8_t tag) {
  if (value >= -32768 && value <= 32767) {
    write(static_cast<std::int16_t>(value), tag);
    return;
  }
  writeHead(kJceInt32, tag);
  std::uint8_t payload[4];
  StoreBigEndian(payload, static_cast<std::uint32_t>(value), 4);
  append(payload, 4);
}

void JceWriter::write(const std::string& value, std::uint8_t tag) {
  const std::size_t size = value.size();
  if (size <= 255) {
    writeHead(kJceString1, tag);
    const std::uint8_t length = static_cast<std::uint8_t>(size);
    append(&length, 1);
  } else {
    // Checked before the head is written, so a refused string leaves no partial field behind.
    if (size > kJceMaxStringLength) {
      throw JceDecodeInvalidValue(FormatJceMessage(kLongMessage, "invalid string size, tag: %d, size: %u",
                                                   tag, static_cast<unsigned>(size)));
    }
    writeHead(kJceString4, tag);
    std::uint8_t length[4];
    StoreBigEndian(length, size, 4);
    append(length, 4);
  }
  append(value.data(), static_cast<std::uint32_t>(size));
}

void JceWriter::write(const JceBytes& value, std::uint8_t tag) {
  writeHead(kJceBytes, tag);
  // The element type comes before the count: three bytes at tag 8 start 8D 00 00 03, then follow
  // raw.
  writeHead(kJceChar, 0);
  writeCount(value.size());
  append(value.data(), static_cast<std::uint32_t>(value.size()));
}

}  // namespace taf
