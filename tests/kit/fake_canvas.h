// A canvas that records what is drawn and measures with a fixed-width font
// model: ASCII characters 7 units wide (8 in bold), others 14; every line 16
// units high.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kit/canvas.h"

namespace kit {

// Readable rectangles and sizes in test failures.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline void PrintTo(Size s, std::ostream* os) { *os << "{" << s.cx << "," << s.cy << "}"; }

}  // namespace kit

namespace kit::test {

constexpr int kNarrow = 7;
constexpr int kNarrowBold = 8;
constexpr int kWide = 14;
constexpr int kLine = 16;

struct DrawOp {
  std::string kind;  // "fill", "round", "border", "picture", "text", "run", "clip", "unclip"
  Rect rect;
  std::wstring text;
  Picture picture;
  Argb colour = 0;
  int font = 0;
  bool bold = false;
  bool underline = false;
  unsigned style = 0;
};

class FakeCanvas : public Canvas {
 public:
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

  // The recorded operations of one kind.
  std::vector<DrawOp> Of(const std::string& kind) const;

  std::vector<DrawOp> ops;
};

}  // namespace kit::test
