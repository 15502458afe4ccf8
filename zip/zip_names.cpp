/*
 * Turns the stored bytes of an entry name into UTF-16, strips what could lead out of the target
 * directory, and checks the result. The steps build on each other in that order: the stripping
 * works on decoded text, and the check catches what stripping leaves behind. All of it is string
 * work that never touches the disk.
 */
#include "zip/zip_names.h"

#include <cstdint>

namespace zip {

namespace {

constexpr char16_t kReplacement = 0xfffd;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Length of the UTF-8 sequence led by lead, 0 for a byte that cannot lead.
int SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, so they count as invalid leads, as do bytes
  // above 0xF4.
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600, which splits into the surrogates 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
  }
}

// Removes everything up to and including the first occurrence of pattern.
bool DropThrough(std::u16string& name, const char16_t* pattern) {
  const std::size_t at = name.find(pattern);
  if (at == std::u16string::npos) return false;
  name.erase(0, at + std::char_traits<char16_t>::length(pattern));
  return true;
}

bool ApplyFirstRule(std::u16string& name) {
  if (name.size() >= 2 && name[1] == u':') {
    name.erase(0, 2);
    return true;
  }
  if (!name.empty() && IsSeparator(name[0])) {
    name.erase(0, 1);
    return true;
  }
  // The text before the parent reference goes too, so "a/../b" becomes "b". Patterns are tried in
  // this order, not by their position in the name.
  for (const char16_t* pattern : {u"\\..\\", u"\\../", u"/../", u"/..\\"}) {
    if (DropThrough(name, pattern)) return true;
  }
  if (name.size() >= 3 && name[0] == u'.' && name[1] == u'.' && IsSeparator(name[2])) {
    name.erase(0, 3);
    return true;
  }
  return false;
}

bool OnlyDotsAndSpaces(const std::u16string& component) {
  return component.find_first_not_of(u". ") == std::u16string::npos;
}

}  // namespace

std::u16string DecodeName(const std::string& stored) {
  std::u16string out;
  out.reserve(stored.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored.data());
  const std::size_t size = stored.size();
  std::size_t i = 0;
  while (i < size && bytes[i] != 0) {
    const int length = SequenceLength(bytes[i]);
    if (length == 1) {
      out.push_back(bytes[i++]);
      continue;
    }
    std::uint32_t cp = length == 2 ? (bytes[i] & 0x1f) : length == 3 ? (bytes[i] & 0x0f) : (bytes[i] & 0x07);
    int taken = 1;
    // For E2 82 41 this stops at 41 with two bytes taken: one U+FFFD comes out, then "A" is
    // decoded normally.
    for (; length > 0 && taken < length && i + taken < size; ++taken) {
      const std::uint8_t next = bytes[i + taken];
      if ((next & 0xc0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const bool valid = length > 0 && taken == length && !(length == 3 && cp < 0x800) &&
                       !(length == 4 && (cp < 0x10000 || cp > 0x10ffff)) && !(cp >= 0xd800 && cp <= 0xdfff);
    if (valid) {
      AppendCodePoint(out, cp);
      i += length;
    } else {
      out.push_back(kReplacement);
      i += taken;  // resume at the first byte that did not continue the sequence
    }
  }
  return out;
}

std::u16string MakeSafeName(std::u16string name) {
  // One removal can expose another: "/C:/../x" becomes "C:/../x", "/../x", "../x" and finally "x".
  // Each rule that applies shortens the name, so the loop ends.
  while (ApplyFirstRule(name)) {
  }
  return name;
}

bool StaysInsideBase(const std::u16string& name) {
  std::size_t depth = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::u16string component = name.substr(start, end - start);
    if (component == u"..") {
      // A final ".." has no separator after it and so survives MakeSafeName. Alone it is refused
      // here; in "a/.." it only brings the depth back to 0 and passes.
      if (depth == 0) return false;
      --depth;
    } else if (component.empty() || component == u".") {
      // stays where it is
    } else if (OnlyDotsAndSpaces(component)) {
      return false;
    } else {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace zip
