#include "app/profile_text.h"

#include <limits>

#include "app/text_util.h"

namespace app {

namespace {

std::wstring_view TrimView(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::wstring_view Unquote(std::wstring_view value) {
  // Two characters at least, or a lone quote would match itself as both ends. One pair goes: "'a'"
  // in double quotes keeps its single ones.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

ProfileText::ProfileText(std::wstring_view text) {
  // Keys above the first section header belong to a section without a name.
  sections_.push_back(Section{});
  while (!text.empty()) {
    const std::size_t end = text.find(L'\n');
    std::wstring_view line = TrimView(text.substr(0, end));
    text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 1);
    if (line.empty()) continue;
    if (line.front() == L'[') {
      const std::size_t close = line.rfind(L']');
      // "[a]b]" names the section "a]b". Without a closing bracket the line falls through and is
      // stored as an entry.
      if (close != std::wstring_view::npos) {
        sections_.push_back(Section{std::wstring(line.substr(1, close - 1)), {}});
        continue;
      }
    }
    Entry entry;
    // The first "=" splits, so "a=b=c" has the value "b=c". A leading ";" gets no special
    // treatment: it stays part of the name.
    const std::size_t equals = line.find(L'=');
    entry.name = std::wstring(TrimView(line.substr(0, equals)));
    if (equals != std::wstring_view::npos) {
      entry.value = std::wstring(TrimView(line.substr(equals + 1)));
      entry.hasValue = true;
    }
    sections_.back().entries.push_back(std::move(entry));
  }
}

const ProfileText::Entry* ProfileText::Find(std::wstring_view section, std::wstring_view key) const {
  for (const Section& s : sections_) {
    // Nameless sections are skipped, so keys above the first header cannot be looked up, even with
    // an empty section name.
    if (s.name.empty() || !EqualsIgnoreAsciiCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualsIgnoreAsciiCase(e.name, key)) return e.hasValue ? &e : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

std::vector<std::wstring> ProfileText::KeysWithValues(std::wstring_view section) const {
  std::vector<std::wstring> names;
  for (const Section& s : sections_) {
    if (s.name.empty() || !EqualsIgnoreAsciiCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (e.name.empty() || Find(section, e.name) != &e) continue;  // a later key of a name, or one without a value
      names.push_back(e.name);
    }
    break;
  }
  return names;
}

std::wstring ProfileText::GetString(std::wstring_view section, std::wstring_view key,
                                    std::wstring_view fallback) const {
  const Entry* entry = Find(section, key);
  // Only a stored value loses its quotes; the fallback keeps them, but the cuts below apply to
  // both.
  std::wstring_view value = entry ? Unquote(entry->value) : fallback;
  // The value lands in a C buffer: a zero character ends it there.
  value = value.substr(0, value.find(L'\0'));
  return std::wstring(value.substr(0, kProfileTextChars));
}

std::uint32_t ProfileText::GetUInt(std::wstring_view section, std::wstring_view key, std::uint32_t fallback) const {
  const std::wstring text = GetString(section, key, L"");
  if (text.empty()) return fallback;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t value = 0;
  // Stops at the first other character: "12ab" gives 12.
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - L'0');
    // Holding the value at kMax + 1 keeps any number of digits from overflowing 64 bits, and the
    // next digit only makes it larger again. "4294967296" thus returns 4294967295.
    if (value > kMax) value = kMax + 1;
  }
  if (negative) return 0;
  return value > kMax ? static_cast<std::uint32_t>(kMax) : static_cast<std::uint32_t>(value);
}

}  // namespace app
