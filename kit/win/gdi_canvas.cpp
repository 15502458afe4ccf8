/*
 * Draws on a device context, converting layout units to pixels on entry and measured sizes back to
 * units on return. Opaque plain rectangles go straight to GDI; translucent and rounded shapes
 * become a coverage mask that BlendCoverage tints and blends through pictureDc_, which DrawPicture
 * also uses for its bitmaps. The font set and picture cache are held by reference and must outlive
 * the canvas.
 */
#include "kit/win/gdi_canvas.h"

#include <algorithm>

#include "kit/picture_pieces.h"
#include "kit/text_style.h"
#include "kit/win/dib.h"

namespace kit {
namespace {

constexpr int kSubsamples = 4;  // per axis, for the edges of round corners

COLORREF ToColorRef(Argb colour) {
  return RGB((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
}

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

int TextLength(std::wstring_view text) { return static_cast<int>(std::min<std::size_t>(text.size(), 0x7fffffff)); }

// Whether (px, py), in pixel units with fractions, lies inside the rounded
// rectangle of size w × h with corner ellipse radii a, b.
bool InsideRounded(double px, double py, int w, int h, double a, double b) {
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  double cx = 0;
  double cy = 0;
  // Picks the centre of the nearest corner ellipse; a point between the corners on either axis is
  // inside at once. With w 10 and a 3, px 1 is measured from 3 and px 8 from 7, while px 5 returns
  // true.
  if (px < a) cx = a; else if (px > w - a) cx = w - a; else return true;
  if (py < b) cy = b; else if (py > h - b) cy = h - b; else return true;
  const double dx = (px - cx) / a;
  const double dy = (py - cy) / b;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

std::vector<std::uint8_t> RoundRectCoverage(int w, int h, Size round) {
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), 255);
  // round holds full ellipse widths, halved here to radii and capped at half the rectangle: a
  // round.cx of 20 on w 10 gives 5, so the two corners meet in the middle.
  const double a = std::min(round.cx, w) / 2.0;
  const double b = std::min(round.cy, h) / 2.0;
  if (a <= 0 || b <= 0) return coverage;
  for (int y = 0; y < h; ++y) {
    // Only rows touching a corner are sampled. With h 20 and b 4 these are rows 0 to 3 and 16 to
    // 19; the others keep 255.
    const bool cornerRow = y < b || y + 1 > h - b;
    if (!cornerRow) continue;
    for (int x = 0; x < w; ++x) {
      if (x >= a && x + 1 <= w - a) continue;
      int inside = 0;
      for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
          inside += InsideRounded(x + (sx + 0.5) / kSubsamples, y + (sy + 0.5) / kSubsamples, w, h, a, b);
        }
      }
      // The share of the 16 samples that fell inside: 8 give 127, all 16 give 255.
      coverage[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>(inside * 255 / (kSubsamples * kSubsamples));
    }
  }
  return coverage;
}

GdiCanvas::GdiCanvas(HDC dc, FontSet& fonts, PictureCache& pictures, const Scale& scale)
    : dc_(dc), fonts_(fonts), pictures_(pictures), scale_(scale), pictureDc_(::CreateCompatibleDC(dc)) {
  ::SetBkMode(dc_, TRANSPARENT);
  originalFont_ = ::SelectObject(dc_, fonts_.Get(-1));
}

// Clips are undone first because RestoreDC also brings back the font that was selected when the
// state was saved. Selecting the original font last makes sure no font of the set stays in the DC.
GdiCanvas::~GdiCanvas() {
  while (!savedStates_.empty()) PopClip();
  ::SelectObject(dc_, originalFont_);
}

Size GdiCanvas::MeasureRun(std::wstring_view text, int font, bool bold) {
  ::SelectObject(dc_, fonts_.Get(font, bold));
  // The height comes from the font and not the text, so an empty run still measures one line high.
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc_, &tm);
  SIZE size{};
  if (!text.empty()) ::GetTextExtentPoint32W(dc_, text.data(), TextLength(text), &size);
  return scale_.UnitsCovering(Size{static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)});
}

Size GdiCanvas::MeasureText(const Rect& rect, std::wstring_view text, int font, unsigned style) {
  ::SelectObject(dc_, fonts_.Get(font));
  RECT rc = ToRECT(scale_.ToPixels(rect));
  ::DrawTextW(dc_, text.data(), TextLength(text), &rc, style | text_style::kCalcRect);
  return scale_.UnitsCovering(Size{static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top)});
}

void GdiCanvas::FillRect(const Rect& rect, Argb colour) { FillRectPixels(scale_.ToPixels(rect), colour); }

void GdiCanvas::FillRoundRect(const Rect& rect, Size round, Argb colour) {
  FillRoundRectPixels(scale_.ToPixels(rect), scale_.ToPixels(round), colour);
}

void GdiCanvas::FillRectPixels(const Rect& rect, Argb colour) {
  if (rect.IsEmpty() || (colour >> 24) == 0) return;
  // An opaque colour needs no blending, so the DC's own brush is recoloured and no bitmap is made.
  if ((colour >> 24) == 0xff) {
    const RECT rc = ToRECT(rect);
    ::SetDCBrushColor(dc_, ToColorRef(colour));
    ::FillRect(dc_, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    return;
  }
  BlendCoverage(rect.left, rect.top, rect.Width(), rect.Height(),
                std::vector<std::uint8_t>(static_cast<std::size_t>(rect.Width()) * rect.Height(), 255), colour);
}

void GdiCanvas::FillRoundRectPixels(const Rect& rect, Size round, Argb colour) {
  if (round.cx <= 0 || round.cy <= 0) return FillRectPixels(rect, colour);
  if (rect.IsEmpty()) return;
  BlendCoverage(rect.left, rect.top, rect.Width(), rect.Height(), RoundRectCoverage(rect.Width(), rect.Height(), round),
                colour);
}

void GdiCanvas::DrawBorder(const Rect& units, int units_wide, Size round_units, Argb colour) {
  if (units_wide <= 0 || units.IsEmpty()) return;
  const Rect rect = scale_.ToPixels(units);
  const Size round = scale_.ToPixels(round_units);
  const int width = std::max(scale_.ToPixels(units_wide), 1);  // a hairline never vanishes
  if (round.cx <= 0 || round.cy <= 0) {
    // The side strips stop short of the top and bottom ones, so a translucent colour is not
    // blended twice in the corners.
    FillRectPixels({rect.left, rect.top, rect.right, rect.top + width}, colour);
    FillRectPixels({rect.left, rect.bottom - width, rect.right, rect.bottom}, colour);
    FillRectPixels({rect.left, rect.top + width, rect.left + width, rect.bottom - width}, colour);
    FillRectPixels({rect.right - width, rect.top + width, rect.right, rect.bottom - width}, colour);
    return;
  }
  // The ring between the outer rounded rectangle and the inner one.
  const int w = rect.Width();
  const int h = rect.Height();
  std::vector<std::uint8_t> ring = RoundRectCoverage(w, h, round);
  const int iw = w - 2 * width;
  const int ih = h - 2 * width;
  // When the border is wide enough to leave no interior, the ring stays a solid rounded rectangle.
  if (iw > 0 && ih > 0) {
    // The inner outline keeps the corners concentric: each full ellipse width shrinks by twice the
    // border, so round 12 with width 2 becomes 8, a radius of 4 inside one of 6.
    const std::vector<std::uint8_t> inner =
        RoundRectCoverage(iw, ih, {std::max(round.cx - 2 * width, 0), std::max(round.cy - 2 * width, 0)});
    for (int y = 0; y < ih; ++y) {
      for (int x = 0; x < iw; ++x) {
        std::uint8_t& out = ring[static_cast<std::size_t>(y + width) * w + x + width];
        // Both outlines may partly cover the same pixel; the clamp keeps 100 - 120 from wrapping
        // round to 236.
        out = static_cast<std::uint8_t>(std::max(0, out - inner[static_cast<std::size_t>(y) * iw + x]));
      }
    }
  }
  BlendCoverage(rect.left, rect.top, w, h, ring, colour);
}

void GdiCanvas::BlendCoverage(int x, int y, int w, int h, const std::vector<std::uint8_t>& coverage, Argb colour) {
  if (w <= 0 || h <= 0) return;
  void* bits = nullptr;
  sys::UniqueGdiObject mask = CreateDib32(w, h, &bits);
  if (!mask || bits == nullptr) return;
  const unsigned alpha = colour >> 24;
  const unsigned r = (colour >> 16) & 0xff;
  const unsigned g = (colour >> 8) & 0xff;
  const unsigned b = colour & 0xff;
  auto* px = static_cast<std::uint8_t*>(bits);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    // GdiAlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha. Coverage
    // 127 at alpha 128 gives 63, and a red of 200 is then stored as 49.
    const unsigned a = coverage[i] * alpha / 255;  // premultiplied
    px[i * 4 + 0] = static_cast<std::uint8_t>(b * a / 255);
    px[i * 4 + 1] = static_cast<std::uint8_t>(g * a / 255);
    px[i * 4 + 2] = static_cast<std::uint8_t>(r * a / 255);
    px[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  // Declared after mask and so destroyed before it: a bitmap has to leave the DC before it can be
  // deleted.
  const ScopedSelect select(pictureDc_.get(), mask.get());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::GdiAlphaBlend(dc_, x, y, w, h, pictureDc_.get(), 0, 0, w, h, blend);
}

// Copies from whatever bitmap is selected in pictureDc_, so the caller selects it first; picture
// only tells whether the alpha channel counts.
void GdiCanvas::Blit(const DecodedPicture& picture, const RECT& dst, const RECT& src) {
  const int dw = dst.right - dst.left;
  const int dh = dst.bottom - dst.top;
  const int sw = src.right - src.left;
  const int sh = src.bottom - src.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, static_cast<BYTE>(picture.opaque ? 0 : AC_SRC_ALPHA)};
  ::GdiAlphaBlend(dc_, dst.left, dst.top, dw, dh, pictureDc_.get(), src.left, src.top, sw, sh, blend);
}

bool GdiCanvas::DrawPicture(const Rect& control, const Picture& picture) {
  if (picture.IsEmpty()) return false;
  const PictureCache::ForScale file = pictures_.GetForScale(picture.file, scale_);
  if (file.picture == nullptr) return false;
  const DecodedPicture& decoded = *file.picture;
  const auto pieces = PicturePieces(control, picture, Size{decoded.width, decoded.height}, file.factor, scale_);
  if (!pieces) return false;

  for (const PicturePiece& piece : *pieces) {
    const Size size{piece.dst.Width(), piece.dst.Height()};
    // A piece already at its target size is copied pixel for pixel. At the identity scale this
    // branch also takes pieces of differing size, and GDI stretches them.
    if (scale_.IsIdentity() || size == Size{piece.src.Width(), piece.src.Height()}) {
      const ScopedSelect select(pictureDc_.get(), decoded.bitmap.get());
      Blit(decoded, ToRECT(piece.dst), ToRECT(piece.src));
      continue;
    }
    // Stretching by GDI would pick pixels; the part is resampled to its size instead.
    const DecodedPicture* resampled = pictures_.Resampled(decoded, piece.src, size);
    // A piece that cannot be resampled is left out; the others are still drawn and the result
    // stays true.
    if (resampled == nullptr) continue;
    const ScopedSelect select(pictureDc_.get(), resampled->bitmap.get());
    Blit(*resampled, ToRECT(piece.dst), RECT{0, 0, size.cx, size.cy});
  }
  return true;
}

void GdiCanvas::DrawText(const Rect& rect, std::wstring_view text, int font, Argb colour, unsigned style) {
  if (text.empty() || rect.IsEmpty()) return;
  ::SelectObject(dc_, fonts_.Get(font));
  ::SetTextColor(dc_, ToColorRef(colour));
  // The measuring flag is masked off below, since with it DrawTextW would compute the rectangle
  // and draw nothing.
  RECT rc = ToRECT(scale_.ToPixels(rect));
  ::DrawTextW(dc_, text.data(), TextLength(text), &rc, style & ~text_style::kCalcRect);
}

void GdiCanvas::DrawRun(Point origin, std::wstring_view text, int font, bool bold, bool underline, Argb colour) {
  if (text.empty()) return;
  ::SelectObject(dc_, fonts_.Get(font, bold, underline));
  ::SetTextColor(dc_, ToColorRef(colour));
  const Point at = scale_.ToPixels(origin);
  ::ExtTextOutW(dc_, at.x, at.y, 0, nullptr, text.data(), static_cast<UINT>(TextLength(text)), nullptr);
}

void GdiCanvas::PushClip(const Rect& rect) {
  // Saved before the clip is narrowed, so the matching PopClip brings back the wider one.
  // Intersecting keeps a nested clip inside the one around it.
  savedStates_.push_back(::SaveDC(dc_));
  const Rect r = scale_.ToPixels(rect);
  ::IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
}

// Font and text colour return to their saved values along with the clip, so text methods must
// select their own at each call. A call without a matching PushClip does nothing.
void GdiCanvas::PopClip() {
  if (savedStates_.empty()) return;
  ::RestoreDC(dc_, savedStates_.back());
  savedStates_.pop_back();
}

}  // namespace kit
