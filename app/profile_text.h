// INI text read the way the system's profile functions read it, so that
// update.cfg and type.cfg (both from outside: the download server, the
// installer's folder) are parsed by plain, tested code.
//
// Lines end at LF; white space around lines, names and values is dropped;
// "[name]" runs to the last "]" of its line; section and key names match
// without regard to ASCII case; the first section of a name is the only one
// searched, and in it the first key of a name. A line without "=" is a key
// without a value, which reads as missing. A value enclosed in a matching
// pair of quotes (" or ') loses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Longest text read from one key: a 260-character buffer with its terminator.
inline constexpr std::size_t kProfileTextChars = 259;

class ProfileText {
 public:
  explicit ProfileText(std::wstring_view text);

  // The value up to a zero character, at most kProfileTextChars characters;
  // fallback when the section, the key or its value is missing.
  std::wstring GetString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const;
  // White space, an optional sign, decimal digits. fallback when the value is
  // missing or empty; 0 without digits or for a negative number; numbers past
  // 32 bits give the largest value instead of wrapping round.
  std::uint32_t GetUInt(std::wstring_view section, std::wstring_view key, std::uint32_t fallback) const;
  // The names of the keys that have a value, in the order of the file, each
  // name once (the first key of a name is the one GetString reads).
  std::vector<std::wstring> KeysWithValues(std::wstring_view section) const;

 private:
  struct Entry {
    std::wstring name;
    std::wstring value;
    bool hasValue = false;
  };
  struct Section {
    std::wstring name;
    std::vector<Entry> entries;
  };
  const Entry* Find(std::wstring_view section, std::wstring_view key) const;

  std::vector<Section> sections_;
};

}  // namespace app
