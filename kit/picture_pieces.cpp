/*
 * Turns one picture into source and destination rectangles ready to draw. The source is clipped in
 * 1x units and multiplied by the file's factor at the end, while the destination is clipped in
 * layout units and converted by the scale. Corners apply to both sides before either conversion,
 * so they keep their layout size.
 */
#include "kit/picture_pieces.h"

namespace kit {

std::wstring DoublePictureName(std::wstring_view file) {
  const std::size_t slash = file.find_last_of(L"/\\");
  const std::size_t dot = file.rfind(L'.');
  // After a slash, a dot counts only past the name's first character: "a.b/icon" and "icon/.png"
  // both get the suffix at the very end.
  const std::size_t at = dot != std::wstring_view::npos && (slash == std::wstring_view::npos || dot > slash + 1)
                             ? dot
                             : file.size();
  std::wstring name(file.substr(0, at));
  name += L"@2x";
  name += file.substr(at);
  return name;
}

bool WantsDoublePictures(const Scale& scale) { return scale.Above(125); }

std::optional<std::vector<PicturePiece>> PicturePieces(const Rect& control, const Picture& picture, Size file_size,
                                                       int file_factor, const Scale& scale) {
  const int f = file_factor > 0 ? file_factor : 1;
  // The source in layout units of the 1x picture.
  Rect src{0, 0, file_size.cx / f, file_size.cy / f};
  if (picture.has_source) {
    // Clipping the source doesn't shrink the destination: what is left still stretches over all of
    // it.
    src = picture.source.Intersect(src);
    if (src.IsEmpty()) return std::nullopt;
  }
  Rect dst = control;
  if (picture.has_dest) {
    dst = picture.dest.Offset(control.left, control.top).Intersect(control);
    if (dst.IsEmpty()) return std::vector<PicturePiece>();
  }

  std::vector<PicturePiece> pieces;
  const Rect& c = picture.corner;
  if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
    pieces.push_back({Rect{src.left * f, src.top * f, src.right * f, src.bottom * f}, scale.ToPixels(dst)});
    return pieces;
  }
  // Nine parts: corners kept, edges stretched along one axis, middle both.
  const int sx[4] = {src.left, src.left + c.left, src.right - c.right, src.right};
  const int sy[4] = {src.top, src.top + c.top, src.bottom - c.bottom, src.bottom};
  const int dx[4] = {dst.left, dst.left + c.left, dst.right - c.right, dst.right};
  const int dy[4] = {dst.top, dst.top + c.top, dst.bottom - c.bottom, dst.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const PicturePiece piece{
          Rect{sx[col] * f, sy[row] * f, sx[col + 1] * f, sy[row + 1] * f},
          scale.ToPixels(Rect{dx[col], dy[row], dx[col + 1], dy[row + 1]})};
      // Corners that use up a whole side leave an empty middle strip, which is dropped here.
      if (!piece.src.IsEmpty() && !piece.dst.IsEmpty()) pieces.push_back(piece);
    }
  }
  return pieces;
}

}  // namespace kit
