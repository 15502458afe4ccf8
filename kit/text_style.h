// Text style flags. The values are those of the Windows DT_* flags, so the
// Windows canvas hands them to DrawText unchanged; portable code uses these
// names.
#pragma once

namespace kit::text_style {

constexpr unsigned kLeft = 0x0000;
constexpr unsigned kCenter = 0x0001;
constexpr unsigned kRight = 0x0002;
constexpr unsigned kVCenter = 0x0004;
constexpr unsigned kBottom = 0x0008;
constexpr unsigned kWordBreak = 0x0010;
constexpr unsigned kSingleLine = 0x0020;
constexpr unsigned kNoClip = 0x0100;
constexpr unsigned kCalcRect = 0x0400;
constexpr unsigned kNoPrefix = 0x0800;
constexpr unsigned kEditControl = 0x2000;
constexpr unsigned kEndEllipsis = 0x8000;

}  // namespace kit::text_style
