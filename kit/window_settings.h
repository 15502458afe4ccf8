// Window-level settings of a layout file (the <Window> element) and the
// fonts it declares. The paint manager applies them to its window.
#pragma once

#include <vector>

#include "kit/canvas.h"
#include "kit/font.h"
#include "kit/geometry.h"

namespace kit {

struct ShadowSettings {
  bool show = false;     // showshadow
  int darkness = 255;    // shadowdarkness: 0 (none) .. 255 (full colour)
  int sharpness = 255;   // shadowsharpness: 0 (soft) .. 255 (hard edge)
  Argb colour = 0xFF000000;  // shadowcolor
  int size = 0;          // shadowsize: width of the shadow around the window
};

struct WindowSettings {
  Size size;            // size: initial client size (0 = leave as created)
  Rect caption;         // caption: left/right insets, top and bottom y of the drag area
  Rect sizebox;         // sizebox: resize margins
  Size roundcorner;     // roundcorner: ellipse of the window region's corners
  Size mininfo;         // mininfo: smallest tracking size
  Size maxinfo;         // maxinfo: largest tracking size (0 = no limit)
  ShadowSettings shadow;
  std::vector<FontDef> fonts;  // by index (<Font id=...>)
  int default_font = 0;         // index used by controls with font -1
  Argb default_text_color = 0xFF000000;      // defaulttextcolor
  Argb default_disabled_color = 0xFFA7A6AA;  // disabledfontcolor
  Argb default_link_color = 0xFF0000FF;      // linkfontcolor
  Argb default_link_hover_color = 0xFFD3215F;  // linkhoverfontcolor
};

}  // namespace kit
