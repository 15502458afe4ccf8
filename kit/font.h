// A font of the layout, referred to by controls through its index.
#pragma once

#include <string>

namespace kit {

struct FontDef {
  std::wstring name;  // face name; the Windows layer falls back to an installed CJK face
  int size = 12;      // character height in layout units
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

inline bool operator==(const FontDef& a, const FontDef& b) {
  return a.name == b.name && a.size == b.size && a.bold == b.bold && a.underline == b.underline &&
         a.italic == b.italic;
}

}  // namespace kit
