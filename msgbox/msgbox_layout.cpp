/*
 * Computes the message box's layout from plain numbers and two measuring callbacks. LayOutMsgBox
 * works from the inside out: the icon decides the body's width, the width its measured height, and
 * the heights add up to the row, the main area and the window. Each callback runs at most once,
 * the subtitle's before the body's.
 */
#include "msgbox/msgbox_layout.h"

namespace msgbox {

MsgBoxIcon IconFor(int icon) {
  switch (icon) {
    case 1: return MsgBoxIcon::kOk;
    case 2: return MsgBoxIcon::kInfo;
    case 3: return MsgBoxIcon::kWarning;
    case 4: return MsgBoxIcon::kError;
    default: return MsgBoxIcon::kNone;
  }
}

const wchar_t* IconMeaning(MsgBoxIcon icon, bool cancelShown) {
  switch (icon) {
    case MsgBoxIcon::kNone: return L"";
    case MsgBoxIcon::kError: return L"错误";
    default: break;
  }
  // kNone and kError have returned already, so Cancel turns only the ok, info and warning icons
  // into a question.
  if (cancelShown) return L"询问";
  return icon == MsgBoxIcon::kWarning ? L"警告" : L"提示";
}

int PresetResult(int buttons) { return buttons == 0 || buttons == 1 ? buttons : 1; }

MsgBoxLayout LayOutMsgBox(const MsgBoxMetrics& m, const MsgBoxContent& content) {
  MsgBoxLayout out;

  if (content.hasSubtitle) {
    out.subtitleShown = true;
    out.subtitleHeight = content.subtitleHeight(m.bodyRowWidth);
  }

  // Only icon 0 gives the body the full row; unknown values keep the narrower
  // width of the icon cases without showing one.
  out.icon = IconFor(content.icon);
  out.iconContainerShown = out.icon != MsgBoxIcon::kNone;
  // With the default metrics the narrower width is 288 - 10 - 25 = 253.
  out.bodyWidth = content.icon == 0 ? m.bodyRowWidth : m.bodyRowWidth - m.iconPadRight - m.iconWidth;

  out.bodyHeight = m.bodyLayoutHeight;
  if (content.hasText) {
    out.bodyShown = true;
    out.bodyHeight = content.bodyHeight(out.bodyWidth);
  }

  const int bodyExtent = m.bodyPadTop + out.bodyHeight;
  // The row is never lower than the icon. With the defaults, a text height of 16 gives 4 + 16 = 20
  // and the row stays at 25; a height of 40 gives 44.
  out.bodyRowHeight = bodyExtent < m.iconHeight ? m.iconHeight : bodyExtent;
  out.mainHeight = out.bodyRowHeight;
  if (out.subtitleShown) out.mainHeight += m.subtitlePadTop + m.subtitlePadBottom + out.subtitleHeight;

  if (content.buttons == 0) {
    out.cancelShown = false;
    // Centres OK alone between the root's borders; with the defaults (390 - 2 - 75) / 2 = 156.
    out.okPadLeft = (m.windowWidth - 2 * m.rootBorder - m.okWidth) / 2;
  }

  out.windowWidth = m.windowWidth;
  // With the defaults the fixed parts come to 160, so a main area of 44 makes a window 204 high.
  out.windowHeight = m.titleHeight + m.mainPadTop + m.mainPadBottom + out.mainHeight + m.buttonRowPadBottom +
                     m.buttonRowHeight + 2 * m.rootBorder;
  return out;
}

}  // namespace msgbox
