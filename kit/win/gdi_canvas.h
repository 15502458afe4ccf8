// Canvas on a GDI device context (the window's off-screen bitmap). Pictures
// are blended with their alpha; filled round rectangles are anti-aliased.
// Callers speak layout units; the canvas draws in pixels of its scale.
#pragma once

#include <windows.h>

#include <vector>

#include "kit/canvas.h"
#include "kit/scale.h"
#include "kit/win/font_set.h"
#include "kit/win/gdi_handles.h"
#include "kit/win/picture_cache.h"

namespace kit {

class GdiCanvas final : public Canvas {
 public:
  // fonts must be made for scale.
  GdiCanvas(HDC dc, FontSet& fonts, PictureCache& pictures, const Scale& scale = Scale());
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  Size MeasureRun(std::wstring_view text, int font, bool bold) override;
  Size MeasureText(const Rect& rect, std::wstring_view text, int font, unsigned style) override;

  void FillRect(const Rect& rect, Argb colour) override;
  void FillRoundRect(const Rect& rect, Size round, Argb colour) override;
  void DrawBorder(const Rect& rect, int width, Size round, Argb colour) override;
  bool DrawPicture(const Rect& control, const Picture& picture) override;
  void DrawText(const Rect& rect, std::wstring_view text, int font, Argb colour, unsigned style) override;
  void DrawRun(Point origin, std::wstring_view text, int font, bool bold, bool underline, Argb colour) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

 private:
  // The same in pixels.
  void FillRectPixels(const Rect& rect, Argb colour);
  void FillRoundRectPixels(const Rect& rect, Size round, Argb colour);
  // Blends a mask of coverage values (0..255, w × h) in colour at (x, y).
  void BlendCoverage(int x, int y, int w, int h, const std::vector<std::uint8_t>& coverage, Argb colour);
  void Blit(const DecodedPicture& picture, const RECT& dst, const RECT& src);

  HDC dc_;
  FontSet& fonts_;
  PictureCache& pictures_;
  Scale scale_;
  UniqueMemoryDc pictureDc_;
  HGDIOBJ originalFont_;
  std::vector<int> savedStates_;
};

// Coverage (0..255) of the pixels of a w × h rectangle by its rounded
// version with corner ellipses of round.cx × round.cy, row by row.
std::vector<std::uint8_t> RoundRectCoverage(int w, int h, Size round);

}  // namespace kit
