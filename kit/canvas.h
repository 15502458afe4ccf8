// What controls paint and measure through. The Windows layer implements it
// with GDI and the system imaging; tests record the calls and measure with a
// fixed-width font model. Everything is in layout units.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/geometry.h"
#include "kit/picture.h"

namespace kit {

using Argb = std::uint32_t;  // 0xAARRGGBB; 0 means "not set" where a default exists

// Text measuring, needed by layout as well as by painting.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Size of text on one line (no wrapping) in the font with that index;
  // bold asks for the bold variant. The height is the font's line height,
  // also for empty text.
  virtual Size MeasureRun(std::wstring_view text, int font, bool bold) = 0;

  // The size that text needs inside rect with these text_style flags, as
  // DrawText with DT_CALCRECT gives it: with kWordBreak it wraps at rect's
  // width; without kSingleLine line breaks in the text start new lines.
  virtual Size MeasureText(const Rect& rect, std::wstring_view text, int font, unsigned style) = 0;
};

class Canvas : public TextMeasurer {
 public:
  virtual void FillRect(const Rect& rect, Argb colour) = 0;
  // Rounded corners: round.cx and round.cy are the ellipse's width and height.
  virtual void FillRoundRect(const Rect& rect, Size round, Argb colour) = 0;
  // A frame of width units inside rect.
  virtual void DrawBorder(const Rect& rect, int width, Size round, Argb colour) = 0;
  // Draws picture inside the control's rectangle (picture.dest relative to
  // its top-left corner when set). False when the file is missing or cannot
  // be decoded; nothing is drawn then.
  virtual bool DrawPicture(const Rect& control, const Picture& picture) = 0;
  // Plain text inside rect with text_style flags (never kCalcRect here).
  virtual void DrawText(const Rect& rect, std::wstring_view text, int font, Argb colour,
                        unsigned style) = 0;
  // One run of laid-out formatted text, its top-left corner at origin.
  virtual void DrawRun(Point origin, std::wstring_view text, int font, bool bold, bool underline,
                       Argb colour) = 0;
  // Drawing is limited to the intersection of the pushed rectangles.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace kit
