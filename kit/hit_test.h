// Which part of a frameless window a point is: the answers of WM_NCHITTEST,
// worked out on numbers. The Windows layer passes the client rectangle, the
// layout's sizebox and caption and the control found at the point.
#pragma once

#include <string_view>

#include "kit/geometry.h"

namespace kit {

class Control;

// The values of the Windows HT* codes.
namespace hit {
constexpr int kClient = 1;
constexpr int kCaption = 2;
constexpr int kLeft = 10;
constexpr int kRight = 11;
constexpr int kTop = 12;
constexpr int kTopLeft = 13;
constexpr int kTopRight = 14;
constexpr int kBottom = 15;
constexpr int kBottomLeft = 16;
constexpr int kBottomRight = 17;
}  // namespace hit

// Controls of these classes stay client area inside the caption, so they can
// be clicked: "ButtonUI", "OptionUI", "EditUI".
bool IsClickableInCaption(std::wstring_view class_name);

// Resize border code for pt (client coordinates) by the sizebox margins, or
// 0 when pt is not on the border. A maximised window has no border.
int SizeBoxHit(const Rect& client, const Rect& sizebox, Point pt, bool maximised);

// Whether pt lies in the caption area: left and right of caption are insets
// from the client's sides, top and bottom are client y values.
bool InCaption(const Rect& client, const Rect& caption, Point pt);

// The whole rule: border, then caption (where a clickable control or no
// control at all keeps client area), then client.
int NonClientHit(const Rect& client, const Rect& sizebox, const Rect& caption, Point pt, bool maximised,
                 const Control* control_at_point);

}  // namespace kit
