/*
 * Records drawing calls as DrawOps in the order they arrive instead of painting, so tests can
 * check what a control drew. Measuring uses fixed character widths, which keeps expected layouts
 * independent of installed fonts. The list grows until a test clears it.
 */
#include "tests/kit/fake_canvas.h"

#include "kit/formatted_text.h"

namespace kit::test {
namespace {

DrawOp Op(const char* kind, const Rect& rect, std::wstring_view text = {}) {
  DrawOp op;
  op.kind = kind;
  op.rect = rect;
  op.text = std::wstring(text);
  return op;
}

}  // namespace

// The font is ignored. Characters below 0x80 are narrow, wider when bold; the rest share one
// width.
Size FakeCanvas::MeasureRun(std::wstring_view text, int, bool bold) {
  int width = 0;
  for (wchar_t c : text) width += c < 0x80 ? (bold ? kNarrowBold : kNarrow) : kWide;
  return {width, kLine};
}

Size FakeCanvas::MeasureText(const Rect& rect, std::wstring_view text, int font, unsigned style) {
  // Plain text laid out like formatted text with every '<' escaped.
  std::wstring escaped;
  // A single '<' would start markup, so "a<b" is passed on as "a<<b".
  for (wchar_t c : text) {
    escaped.push_back(c);
    if (c == L'<') escaped.push_back(L'<');
  }
  return LayoutFormattedText(*this, rect, escaped, font, style).size;
}

void FakeCanvas::FillRect(const Rect& rect, Argb colour) {
  DrawOp op = Op("fill", rect);
  op.colour = colour;
  ops.push_back(op);
}

void FakeCanvas::FillRoundRect(const Rect& rect, Size, Argb colour) {
  DrawOp op = Op("round", rect);
  op.colour = colour;
  ops.push_back(op);
}

void FakeCanvas::DrawBorder(const Rect& rect, int, Size, Argb colour) {
  DrawOp op = Op("border", rect);
  op.colour = colour;
  ops.push_back(op);
}

bool FakeCanvas::DrawPicture(const Rect& control, const Picture& picture) {
  DrawOp op = Op("picture", control);
  op.picture = picture;
  ops.push_back(op);
  return true;
}

void FakeCanvas::DrawText(const Rect& rect, std::wstring_view text, int font, Argb colour, unsigned style) {
  DrawOp op = Op("text", rect, text);
  op.font = font;
  op.colour = colour;
  op.style = style;
  ops.push_back(op);
}

void FakeCanvas::DrawRun(Point origin, std::wstring_view text, int font, bool bold, bool underline,
                         Argb colour) {
  // A run comes with an origin only, so its rectangle is worked out from the measured size.
  const Size size = MeasureRun(text, font, bold);
  DrawOp op = Op("run", {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy}, text);
  op.font = font;
  op.bold = bold;
  op.underline = underline;
  op.colour = colour;
  ops.push_back(op);
}

void FakeCanvas::PushClip(const Rect& rect) { ops.push_back(Op("clip", rect)); }

void FakeCanvas::PopClip() { ops.push_back(Op("unclip", {})); }

// Returns copies in paint order, so they stay valid after the list is cleared.
std::vector<DrawOp> FakeCanvas::Of(const std::string& kind) const {
  std::vector<DrawOp> out;
  for (const auto& op : ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

}  // namespace kit::test
