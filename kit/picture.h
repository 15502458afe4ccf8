// A picture as a control draws it: which file of the skin, which part of it,
// where inside the control, and how it stretches.
#pragma once

#include <string>

#include "kit/geometry.h"

namespace kit {

struct Picture {
  std::wstring file;     // skin path with '/' separators; empty = no picture
  Rect source;           // part of the picture file; ignored unless has_source
  Rect dest;             // offsets inside the control's rectangle; ignored unless has_dest
  Rect corner;           // edges kept unstretched (nine-part drawing); all 0 = plain stretch
  bool has_source = false;
  bool has_dest = false;

  bool IsEmpty() const { return file.empty(); }
};

inline bool operator==(const Picture& a, const Picture& b) {
  return a.file == b.file && a.has_source == b.has_source && a.has_dest == b.has_dest &&
         (!a.has_source || a.source == b.source) && (!a.has_dest || a.dest == b.dest) &&
         a.corner == b.corner;
}
inline bool operator!=(const Picture& a, const Picture& b) { return !(a == b); }

}  // namespace kit
