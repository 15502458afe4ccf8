// The message box sizes itself to its text: the arithmetic of ShowMessage
// (which controls show, the body's width and height, the window's height),
// kept apart from the window so it can be checked without one.
#pragma once

#include <functional>

namespace msgbox {

// Values read from the box's layout (msgbox\MsgWnd.xml).
struct MsgBoxMetrics {
  int windowWidth = 390;   // the window's size width
  int rootBorder = 1;      // the root's border size
  int titleHeight = 34;    // l_title
  int mainPadTop = 30;     // l_main's top and bottom padding
  int mainPadBottom = 30;
  int buttonRowHeight = 26;  // l_btn
  int buttonRowPadBottom = 38;
  int bodyRowWidth = 288;  // l_body's fixed width
  int iconWidth = 25;      // icon_container
  int iconHeight = 25;
  int iconPadRight = 10;
  int bodyPadTop = 4;      // body
  int bodyLayoutHeight = 0;  // body's fixed height in the layout
  int subtitlePadTop = 0;    // title_sub
  int subtitlePadBottom = 15;
  int okWidth = 75;          // btn_ok
};

// Which icon label shows: icon values 1 to 4 pick one, anything else none.
enum class MsgBoxIcon { kNone, kOk, kInfo, kWarning, kError };
MsgBoxIcon IconFor(int icon);

// What a screen reader says for the icon: its meaning, not its picture. A
// box with Cancel and OK asks, whatever picture it shows (the installer's
// questions carry the warning picture).
const wchar_t* IconMeaning(MsgBoxIcon icon, bool cancelShown);

// The result a box has before any button: buttons 0 or 1 preset it to that
// value, anything else to 1. Alt+F4 and a broken layout return it.
int PresetResult(int buttons);

// Measures a text wrapped at the given width and returns its height.
using MeasureHeight = std::function<int(int width)>;

struct MsgBoxContent {
  int buttons = 1;
  int icon = 3;
  bool hasSubtitle = false;
  bool hasText = false;
  MeasureHeight subtitleHeight;  // called only when hasSubtitle
  MeasureHeight bodyHeight;      // called only when hasText
};

struct MsgBoxLayout {
  MsgBoxIcon icon = MsgBoxIcon::kNone;
  bool iconContainerShown = false;
  bool subtitleShown = false;
  int subtitleHeight = 0;
  bool bodyShown = false;
  int bodyWidth = 0;
  int bodyHeight = 0;
  int bodyRowHeight = 0;  // l_body
  int mainHeight = 0;     // l_main
  bool cancelShown = true;
  int okPadLeft = -1;     // -1: OK keeps its layout padding
  int windowWidth = 0;
  int windowHeight = 0;
};

MsgBoxLayout LayOutMsgBox(const MsgBoxMetrics& metrics, const MsgBoxContent& content);

}  // namespace msgbox
