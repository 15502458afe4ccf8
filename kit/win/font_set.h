// The fonts of one window, by index as the layout lists them. Faces missing
// on the machine fall to an installed Chinese face through the character set,
// so Chinese never shows as boxes.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>
#include <vector>

#include "kit/font.h"
#include "kit/scale.h"
#include "sys/handles.h"

namespace kit {

class FontSet {
 public:
  FontSet();
  // Replaces the list; index 0 (or the one marked default) is used for -1.
  void SetFonts(std::vector<FontDef> fonts, int defaultIndex);
  // Sizes in layout units become pixels by this scale. Fonts made for an
  // earlier scale stay until the next SetFonts: an open edit may hold one.
  void SetScale(const Scale& scale) { scale_ = scale; }
  // The font of index (out of range or -1: the default) in the bold or
  // underlined variant asked for; never null.
  HFONT Get(int index, bool bold = false, bool underline = false);
  const FontDef& Def(int index) const;

 private:
  std::vector<FontDef> defs_;
  int default_ = 0;
  Scale scale_;
  // By index, bold, underline and height in pixels.
  std::map<std::tuple<int, bool, bool, int>, sys::UniqueGdiObject> created_;
};

}  // namespace kit
