/*
 * Reads tagged JCE fields from a byte range the caller supplies. A typed read searches forward for
 * its tag, checks the wire type in the head and then decodes the payload. The searches, skips and
 * reads share one position that does not go back until setBuffer is called, so fields must be
 * requested in ascending tag order. Unknown fields in between are stepped over by skipField, which
 * recurses for containers under a depth limit. Malformed input raises exceptions derived from
 * JceDecodeException, though the tag search swallows them and reports the tag as absent.
 */
#include "report/jce_reader.h"

#include <cstring>
#include <initializer_list>
#include <limits>

namespace taf {

namespace {

// The first byte is the most significant: 04 00 with size 2 gives 0x0400, or 1024.
std::uint64_t LoadBigEndian(const std::uint8_t* bytes, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Enters one level of nested skipping; deeper than the bound is malformed.
class NestingGuard {
 public:
  NestingGuard(std::uint32_t& depth, std::uint32_t length) : depth_(depth) {
    // The check comes before the increment. When the constructor throws, the destructor does not
    // run, so the depth must still be unchanged at that point.
    if (depth_ >= JceReader::kMaxNesting) {
      throw JceDecodeException(
          FormatJceMessage(kShortMessage, "nesting deeper than %u, over %u.", JceReader::kMaxNesting, length));
    }
    ++depth_;
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  std::uint32_t& depth_;
};

bool Accepts(std::uint8_t type, std::initializer_list<JceType> accepted) {
  for (JceType t : accepted) {
    if (type == t) return true;
  }
  return false;
}

}  // namespace

void JceReader::setBuffer(const void* data, std::uint32_t length) {
  // The bytes are not copied; the caller must keep them alive as long as it reads.
  data_ = static_cast<const std::uint8_t*>(data);
  length_ = length;
  position_ = 0;
  depth_ = 0;
}

bool JceReader::available(std::uint32_t n) const {
  // The remainder is compared, not position_ + n, which could wrap. The first test is needed
  // because a skip may leave the position past the end, where the subtraction would wrap too.
  return position_ <= length_ && n <= length_ - position_;
}

// Checks the range and returns a pointer to the next bytes without consuming them; callers follow
// with advance.
const std::uint8_t* JceReader::peekBuf(std::uint32_t n) const {
  if (!available(n)) {
    throw JceDecodeException(FormatJceMessage(kShortMessage, "buffer overflow when peekBuf, over %u.", length_));
  }
  return data_ + position_;
}

// Skips may pass the end; the position saturates instead of wrapping, so it
// never moves backwards and a later read finds it past the end.
void JceReader::advance(std::uint64_t n) {
  const std::uint64_t next = std::uint64_t{position_} + n;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  position_ = static_cast<std::uint32_t>(next > kMax ? kMax : next);
}

void JceReader::peekHead(Head& head) const {
  const std::uint8_t first = *peekBuf(1);
  // The low four bits are the type, the high four the tag: 0x23 is type 3, tag 2. A high half of
  // 15 means the tag is in the next byte, so 0xF3 0x14 is type 3, tag 20.
  head.type = first & 0x0F;
  head.tag = first >> 4;
  head.size = 1;
  if (head.tag == 15) {
    head.tag = peekBuf(2)[1];
    head.size = 2;
  }
}

void JceReader::readHead(Head& head) {
  peekHead(head);
  advance(head.size);
}

void JceReader::readBuf(void* destination, std::uint32_t n) {
  if (!available(n)) {
    throw JceDecodeException(FormatJceMessage(kShortMessage, "buffer overflow when skip, over %u.", length_));
  }
  // With n = 0 the destination may be null, as from an empty vector's data(), so memcpy is not
  // called.
  if (n != 0) std::memcpy(destination, data_ + position_, n);
  position_ += n;
}

// On success the position is just past the head, at the payload, and head describes the field. A
// higher tag or a struct end stops the search before that head is consumed, so an absent optional
// field leaves the next one readable.
bool JceReader::findTag(std::uint8_t tag, Head& head) {
  try {
    while (position_ < length_) {
      peekHead(head);
      if (head.type == kJceStructEnd || tag < head.tag) return false;
      advance(head.size);
      if (head.tag == tag) return true;
      // A lower tag than the wanted one: its payload must be passed to reach the next head.
      skipField(head.type);
    }
  } catch (const JceDecodeException&) {
    // Malformed input inside the search means the tag is not there.
  }
  return false;
}

bool JceReader::skipToTag(std::uint8_t tag) {
  Head head;
  return findTag(tag, head);
}

void JceReader::skipWholeField() {
  Head head;
  readHead(head);
  skipField(head.type);
}

// Consumes fields up to and including the struct's end marker. A nested struct is swallowed whole
// by skipField, so its own marker does not end this loop. If the marker is missing, readHead
// throws at the end of the range.
void JceReader::skipToStructEnd() {
  Head head;
  do {
    readHead(head);
    skipField(head.type);
  } while (head.type != kJceStructEnd);
}

void JceReader::skipField(std::uint8_t type) {
  switch (type) {
    case kJceChar:
      advance(1);
      break;
    case kJceShort:
      advance(2);
      break;
    case kJceInt32:
    case kJceFloat:
      advance(4);
      break;
    case kJceInt64:
    case kJceDouble:
      advance(8);
      break;
    case kJceString1:
      // One length byte plus the text: a length of 5 moves the position by 6.
      advance(1 + std::uint64_t{*peekBuf(1)});
      break;
    case kJceString4:
      // The sum is 64 bits wide, so a length of 0xFFFFFFFF does not wrap to a small step.
      advance(4 + LoadBigEndian(peekBuf(4), 4));
      break;
    case kJceMap:
    case kJceList: {
      NestingGuard nesting(depth_, length_);
      std::int32_t count = 0;
      // The count is itself a field with tag 0. No tag is lower, so the search either takes the
      // very next head or fails, and does not skip anything.
      read(count, 0, true);
      const int fieldsPerElement = type == kJceMap ? 2 : 1;
      // A count of zero or less skips nothing. Each element uses at least its head byte, so an
      // exaggerated count ends with an exception at the end of the range.
      for (std::int32_t i = 0; i < count; ++i) {
        for (int f = 0; f < fieldsPerElement; ++f) skipWholeField();
      }
      break;
    }
    case kJceStructBegin: {
      NestingGuard nesting(depth_, length_);
      skipToStructEnd();
      break;
    }
    case kJceStructEnd:
    case kJceZero:
      break;
    case kJceBytes: {
      Head element;
      readHead(element);
      if (element.type != kJceChar) {
        throw JceDecodeMismatch(FormatJceMessage(kShortMessage,
                                                 "skipField with invalid type, type value: %d, %d, headTag: %d.",
                                                 kJceBytes, element.type, element.tag));
      }
      std::int32_t count = 0;
      read(count, 0, true);
      // A negative count is read as the unsigned length it would be on the
      // wire; it lands past the end instead of moving backwards.
      advance(static_cast<std::uint32_t>(count));
      break;
    }
    case kJceSkipCounted:
      // Only the low four bits of the next byte count: 0x35 moves the position by 1 + 5 = 6.
      advance(1 + std::uint64_t{static_cast<std::uint8_t>(*peekBuf(1) & 0x0F)});
      break;
    default:
      throw JceDecodeMismatch(FormatJceMessage(kShortMessage, "skipField with invalid type, type value:%d.", type));
  }
}

// Decodes the payload after a head. The cast to the exact wire width restores the sign, so a
// one-byte 0xFF gives -1. Any type not named is read as eight bytes, so callers must check the
// type with Accepts first.
std::int64_t JceReader::readInteger(std::uint8_t type) {
  switch (type) {
    case kJceZero:
      return 0;
    case kJceChar: {
      const std::int8_t value = static_cast<std::int8_t>(*peekBuf(1));
      advance(1);
      return value;
    }
    case kJceShort: {
      const std::int16_t value = static_cast<std::int16_t>(LoadBigEndian(peekBuf(2), 2));
      advance(2);
      return value;
    }
    case kJceInt32: {
      const std::int32_t value = static_cast<std::int32_t>(LoadBigEndian(peekBuf(4), 4));
      advance(4);
      return value;
    }
    default: {
      const std::int64_t value = static_cast<std::int64_t>(LoadBigEndian(peekBuf(8), 8));
      advance(8);
      return value;
    }
  }
}

bool JceReader::findField(std::uint8_t tag, bool required, Head& head, RequiredText text) {
  if (findTag(tag, head)) return true;
  // False tells the caller to return without touching its value, which therefore keeps the default
  // it came with.
  if (!required) return false;
  switch (text) {
    case RequiredText::kChar:
      throw JceDecodeRequireNotExist(FormatJceMessage(kShortMessage, "require field not exist, tag: %d.", tag));
    case RequiredText::kInt:
      // Both head numbers in this text are the constant 1, not values taken from the input.
      throw JceDecodeRequireNotExist(
          FormatJceMessage(kShortMessage, "require field not exist, tag: %d headType: %d, headTag: %d", tag, 1, 1));
    default:
      throw JceDecodeRequireNotExist(FormatJceMessage(kShortMessage, "require field not exist, tag: %d", tag));
  }
}

void JceReader::read(std::int8_t& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head, RequiredText::kChar)) return;
  // Here and in the signed overloads below, only wire types no wider than the target are accepted,
  // so the narrowing cast loses nothing. kJceZero is the form of 0 that has no payload.
  if (!Accepts(head.type, {kJceChar, kJceZero})) {
    throw JceDecodeMismatch(FormatJceMessage(
        kShortMessage, "read 'Char' type mismatch, tag: %d, headTag: %d, get type: %d.", tag, head.tag, head.type));
  }
  value = static_cast<std::int8_t>(readInteger(head.type));
}

void JceReader::read(std::int16_t& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head)) return;
  if (!Accepts(head.type, {kJceChar, kJceShort, kJceZero})) {
    throw JceDecodeMismatch(FormatJceMessage(
        kShortMessage, "read 'Short' type mismatch, tag: %d, get type: %d, headTag: %d.", tag, head.type, head.tag));
  }
  value = static_cast<std::int16_t>(readInteger(head.type));
}

void JceReader::read(std::int32_t& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head, RequiredText::kInt)) return;
  if (!Accepts(head.type, {kJceChar, kJceShort, kJceInt32, kJceZero})) {
    throw JceDecodeMismatch(
        FormatJceMessage(kShortMessage, "read 'Int32' type mismatch, tag: %d, get type: %d.", tag, head.type));
  }
  value = static_cast<std::int32_t>(readInteger(head.type));
}

void JceReader::read(std::int64_t& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head)) return;
  if (!Accepts(head.type, {kJceChar, kJceShort, kJceInt32, kJceInt64, kJceZero})) {
    throw JceDecodeMismatch(FormatJceMessage(
        kShortMessage, "read 'Int64' type mismatch, tag: %d, headTag: %d, get type: %d.", tag, head.tag, head.type));
  }
  value = readInteger(head.type);
}

void JceReader::read(std::uint32_t& value, std::uint8_t tag, bool required) {
  // Reading goes through 64 bits because 3000000000 does not fit a signed 32-bit field. Starting
  // from value preserves it when an optional field is absent. The cast back keeps the low 32 bits,
  // so -1 becomes 4294967295.
  std::int64_t wide = value;
  read(wide, tag, required);
  value = static_cast<std::uint32_t>(wide);
}

void JceReader::read(std::string& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head)) return;
  std::uint32_t length = 0;
  if (head.type == kJceString1) {
    length = *peekBuf(1);
    advance(1);
  } else if (head.type == kJceString4) {
    length = static_cast<std::uint32_t>(LoadBigEndian(peekBuf(4), 4));
    // The limit is tested before the length is used for anything; the one-byte form needs no
    // limit, as it cannot exceed 255.
    if (length > kJceMaxStringLength) {
      throw JceDecodeInvalidValue(FormatJceMessage(kLongMessage, "invalid string size, tag: %d, size: %d, headTag: %d",
                                                   tag, static_cast<int>(length), head.tag));
    }
    advance(4);
  } else {
    throw JceDecodeMismatch(
        FormatJceMessage(kShortMessage, "read 'string' type mismatch, tag: %d, get type: %d.", tag, head.type));
  }
  // The range check happens here, before assign allocates memory for the text.
  const std::uint8_t* bytes = peekBuf(length);
  value.assign(reinterpret_cast<const char*>(bytes), length);
  advance(length);
}

// Accepts two wire forms: a packed block of bytes after a single element head, or a list in which
// each byte is a field of its own.
void JceReader::read(JceBytes& value, std::uint8_t tag, bool required) {
  Head head;
  if (!findField(tag, required, head)) return;
  if (head.type == kJceBytes) {
    Head element;
    readHead(element);
    if (element.type != kJceChar) {
      throw JceDecodeMismatch(FormatJceMessage(kLongMessage,
                                               "type mismatch, tag: %d, type: %d, %d, headTag: %d, hheadTag: %d", tag,
                                               kJceBytes, element.type, head.tag, element.tag));
    }
    std::uint32_t count = 0;
    read(count, 0, true);
    // Stops a forged count from causing a huge allocation. A negative count arrives as a large
    // unsigned number and fails here too. readBuf then checks against the bytes that really
    // remain.
    if (count > length_) {
      throw JceDecodeInvalidValue(FormatJceMessage(kLongMessage, "invalid size, tag: %d, type: %d, %d, size: %d", tag,
                                                   kJceBytes, 0, static_cast<int>(count)));
    }
    value.resize(count);
    readBuf(value.data(), count);
  } else if (head.type == kJceList) {
    std::uint32_t count = 0;
    read(count, 0, true);
    // Each list element takes at least one byte, so a valid count cannot exceed the length of the
    // range.
    if (count > length_) {
      throw JceDecodeInvalidValue(FormatJceMessage(kLongMessage, "invalid size, tag: %d, type: %d, size: %d", tag,
                                                   kJceList, static_cast<int>(count)));
    }
    value.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int8_t element = 0;
      // Elements carry tag 0 and may use the payload-free zero form. A missing or mistyped one
      // throws, leaving value resized but only partly filled.
      read(element, 0, true);
      value[i] = static_cast<std::uint8_t>(element);
    }
  } else {
    throw JceDecodeMismatch(FormatJceMessage(kLongMessage, "type mismatch, tag: %d, type: %d", tag, head.type));
  }
}

}  // namespace taf
