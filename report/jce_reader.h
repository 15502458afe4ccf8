// JceReader: reads typed values by tag from a JCE byte range it does not own,
// skipping fields it is not asked for. Malformed input ends in the taf
// exception family; the reader never touches a byte outside its range.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "report/jce_exceptions.h"
#include "report/jce_type.h"
#include "report/jce_writer.h"

namespace taf {

class JceReader {
 public:
  // Skips nested deeper than this are malformed: real replies nest two levels.
  static constexpr std::uint32_t kMaxNesting = 100;

  void setBuffer(const void* data, std::uint32_t length);
  std::uint32_t position() const { return position_; }

  // Absent and not required: the value is left unchanged.
  void read(std::int8_t& value, std::uint8_t tag, bool required);
  void read(std::int16_t& value, std::uint8_t tag, bool required);
  void read(std::int32_t& value, std::uint8_t tag, bool required);
  void read(std::int64_t& value, std::uint8_t tag, bool required);
  // The low 32 bits of the 64-bit kind; how counts are read.
  void read(std::uint32_t& value, std::uint8_t tag, bool required);
  void read(std::string& value, std::uint8_t tag, bool required);
  // From Bytes, or from a List holding one char per byte.
  void read(JceBytes& value, std::uint8_t tag, bool required);

  // The first occurrence of a key wins.
  template <typename K, typename V>
  void read(std::map<K, V>& map, std::uint8_t tag, bool required) {
    Head head;
    if (!findField(tag, required, head)) return;
    if (head.type != kJceMap) {
      throw JceDecodeMismatch(FormatJceMessage(kShortMessage, "read 'map' type mismatch, tag: %d, get type: %d.",
                                               tag, head.type));
    }
    std::uint32_t count = 0;
    read(count, 0, true);
    if (count > length_) {
      throw JceDecodeInvalidValue(FormatJceMessage(kLongMessage, "invalid map, tag: %d, size: %d, headTag: %d", tag,
                                                   static_cast<int>(count), head.tag));
    }
    map.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      K key{};
      V value{};
      read(key, 0, true);
      read(value, 1, true);
      map.emplace(std::move(key), std::move(value));
    }
  }

  template <typename T>
  void readFields(T& structValue) {
    structValue.readFields(*this);
  }

  // Moves to the field with this tag and consumes its head. Stops, not found,
  // at a StructEnd, at a larger tag, at the end, or on malformed input.
  bool skipToTag(std::uint8_t tag);
  void skipField(std::uint8_t type);
  void skipToStructEnd();
  void readBuf(void* destination, std::uint32_t n);

 private:
  struct Head {
    std::uint8_t type = 0;
    std::uint8_t tag = 0;
    std::uint32_t size = 0;  // 1 or 2 bytes
  };

  // Message used when a required field is absent; most kinds share kPlain.
  enum class RequiredText { kPlain, kChar, kInt };

  bool findTag(std::uint8_t tag, Head& head);
  // findTag, raising JceDecodeRequireNotExist when required and absent.
  bool findField(std::uint8_t tag, bool required, Head& head, RequiredText text = RequiredText::kPlain);
  void peekHead(Head& head) const;
  void readHead(Head& head);
  void skipWholeField();
  // Checks that n bytes lie at the position, without wrapping around.
  bool available(std::uint32_t n) const;
  const std::uint8_t* peekBuf(std::uint32_t n) const;
  void advance(std::uint64_t n);
  std::int64_t readInteger(std::uint8_t type);

  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint32_t position_ = 0;
  std::uint32_t depth_ = 0;
};

}  // namespace taf
