// Formatted text: the small markup the kit's texts may use, laid out into
// positioned runs and link rectangles with a text measurer, so that layout and
// hit areas do not depend on the platform; the canvas only draws the runs.
//
//   <b>bold</b>   <c #RRGGBB>colour</c>   <a target>link</a>   <n> new line
//   "<<" is a literal '<'; any other '<' that starts no tag is literal too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/canvas.h"
#include "kit/geometry.h"

namespace kit {

struct TextRun {
  std::wstring text;
  Rect rect;       // where the run lies (its line's top and its own height)
  int font = -1;
  bool bold = false;
  Argb colour = 0; // 0: the text's own colour
  int link = -1;   // index into FormattedText::links, -1 for plain text
};

struct TextLink {
  Rect rect;            // hit area of this piece of a link (one per line it covers)
  std::wstring target;  // the <a> tag's target, empty when it has none
};

struct FormattedText {
  std::vector<TextRun> runs;
  std::vector<TextLink> links;
  Size size;  // extent of the laid-out text (what measuring mode reports)
};

// Lays markup out inside rect in font, honouring the text_style flags
// kWordBreak (wrap at rect's width), kSingleLine (no line breaks at all),
// kCenter/kRight per line and kVCenter/kBottom for the block.
FormattedText LayoutFormattedText(TextMeasurer& measurer, const Rect& rect, std::wstring_view markup, int font,
                                  unsigned style);

// Draws the runs; links in link_colour, the hovered one (index, or -1) in
// hover_colour and underlined.
void PaintFormattedText(Canvas& canvas, const FormattedText& text, Argb colour, Argb link_colour,
                        Argb hover_colour, int hover_link);

// Index of the link piece at pt among the first max_links, or -1.
int LinkAt(const FormattedText& text, Point pt, int max_links);

}  // namespace kit
