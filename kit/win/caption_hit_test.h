// Where a frameless skinned window answers WM_NCHITTEST: resize margins of
// the layout's sizebox (not when maximised), the caption area (drag, except
// over controls that take clicks), client area elsewhere. No Windows calls.
#pragma once

#include <functional>
#include <string_view>

#include "kit/control.h"
#include "kit/geometry.h"

namespace kit {

// The WM_NCHITTEST codes used here.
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

// Controls of these classes take clicks even inside the caption.
bool IsClickableInCaption(std::wstring_view className);

// client: the client rectangle; pt: the point in client coordinates;
// sizebox: margins; caption: left/right insets and top/bottom y; controlAt:
// the control under pt, asked only inside the caption.
int CaptionHitTest(const Rect& client, Point pt, const Rect& sizebox, const Rect& caption, bool maximised,
                   const std::function<const Control*()>& controlAt);

}  // namespace kit
