// Values of layout attributes: numbers, rectangles "l,t,r,b", sizes "w,h",
// colours, booleans, picture descriptors and name="value" lists. Each parser
// gives nothing for text it does not accept, so a bad attribute is ignored
// instead of half-applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/canvas.h"
#include "kit/geometry.h"
#include "kit/picture.h"

namespace kit::attr {

// Decimal, optional sign, surrounding blanks allowed.
std::optional<int> ParseInt(std::wstring_view text);
// "l,t,r,b"; trailing values may be left out and are then 0 ("10" is
// "10,0,0,0", "5,5" is "5,5,0,0"), as the skins write short paddings.
std::optional<Rect> ParseRect(std::wstring_view text);
// "w,h".
std::optional<Size> ParseSize(std::wstring_view text);
// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB", "0xRRGGBB", or the same hex
// digits bare; more than eight digits saturate (the skins' "fffffffff" is white).
std::optional<Argb> ParseColor(std::wstring_view text);
// "true" or "false".
std::optional<bool> ParseBool(std::wstring_view text);
// A plain file name, or file='x.png' source='l,t,r,b' dest='l,t,r,b' (all four)
// corner='l,t,r,b' (file first; the others optional, any order). Separators
// become '/'. An empty text is the empty picture.
std::optional<Picture> ParsePicture(std::wstring_view text);
// Normalises a skin path: '\' becomes '/', leading "./" and '/' go.
std::wstring NormalizeSkinPath(std::wstring_view path);
// The text without blanks and line breaks at its two ends.
std::wstring TrimBlanks(std::wstring_view text);
// name="value" pairs separated by blanks (values may use ' or " quotes).
// Stops at the first malformed pair and returns what came before it.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text);

}  // namespace kit::attr
