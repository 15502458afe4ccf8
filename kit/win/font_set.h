// The fonts of one window, by index as the layout lists them. Faces missing
// on the machine fall to an installed Chinese face through the character set,
// so Chinese never shows as boxes.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>
#include <vector>

#include "kit/font.h"
#include "sys/handles.h"

namespace kit {

class FontSet {
 public:
  FontSet();
  // Replaces the list; index 0 (or the one marked default) is used for -1.
  void SetFonts(std::vector<FontDef> fonts, int defaultIndex);
  // The font of index (out of range or -1: the default) in the bold or
  // underlined variant asked for; never null.
  HFONT Get(int index, bool bold = false, bool underline = false);
  const FontDef& Def(int index) const;

 private:
  std::vector<FontDef> defs_;
  int default_ = 0;
  std::map<std::tuple<int, bool, bool>, sys::UniqueGdiObject> created_;
};

}  // namespace kit
