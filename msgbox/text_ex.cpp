/*
 * Draws and measures word-wrapped text, plain or formatted, and reports clicks on its links.
 * PaintText records the link rectangles and targets, so hit tests, cursor and hover go by the last
 * painting, and there are no links before the first one. Measuring uses the host's measurer and
 * leaves the links alone. DoEvent deals with link events itself and passes most others to the
 * label.
 */
#include "msgbox/text_ex.h"

#include "kit/formatted_text.h"
#include "kit/text_style.h"

namespace {
using kit::EventType;
namespace text_style = kit::text_style;
}  // namespace

CTextExUI::CTextExUI() {
  text_style_ = text_style::kWordBreak | text_style::kEditControl;
  // Only the sides are cleared, so text can use the control's full width; top and bottom keep the
  // label's values.
  kit::Rect padding = GetTextPadding();
  padding.left = 0;
  padding.right = 0;
  SetTextPadding(padding);
}

kit::Control* CTextExUI::GetInterface(std::wstring_view name) {
  return name == L"Text" ? this : kit::CLabelUI::GetInterface(name);
}

kit::Size CTextExUI::Measure(const kit::Rect& area) {
  // The measurer belongs to the host, so a control without one measures as 0 × 0.
  if (GetHost() == nullptr) return {};
  kit::TextMeasurer& measurer = GetHost()->Measurer();
  // Painting uses the same style without kCalcRect, so measured and drawn text follow the same
  // wrapping flags.
  const unsigned style = GetTextStyle() | text_style::kCalcRect;
  if (IsShowHtml()) return kit::LayoutFormattedText(measurer, area, GetText(), GetFont(), style).size;
  return measurer.MeasureText(area, GetText(), GetFont(), style);
}

kit::Size CTextExUI::MeasureText() {
  const kit::Rect& pad = GetTextPadding();
  // The area excludes the side padding and the return adds it back, so the result is an outer
  // size. A fixed width of 253 without side padding wraps at 253.
  const kit::Size needed = Measure(kit::Rect{pad.left, 0, GetFixedWidth() - pad.right, GetFixedHeight()});
  return kit::Size{needed.cx + pad.left + pad.right, needed.cy + pad.top + pad.bottom};
}

kit::Size CTextExUI::EstimateSize(kit::Size) {
  const kit::Rect& pad = GetTextPadding();
  // With automatic width the text may spread up to 9999, and the width it used, plus padding,
  // becomes the fixed width. The measured height is not used: the fixed height is returned as it
  // stands, so the caller of MeasureText has to set it.
  const int width = IsAutoCalcWidth() ? 9999 : GetFixedWidth();
  const kit::Size needed = Measure(kit::Rect{pad.left, 0, width - pad.right, 9999});
  if (IsAutoCalcWidth()) SetFixedWidth(needed.cx + pad.left + pad.right);
  return kit::Size{GetFixedWidth(), GetFixedHeight()};
}

int CTextExUI::LinkAt(kit::Point pt) const {
  for (int i = 0; i < m_nLinks; ++i) {
    if (m_rcLinks[static_cast<std::size_t>(i)].Contains(pt)) return i;
  }
  return -1;
}

bool CTextExUI::WantsSetCursor() const { return IsEnabled() && m_nLinks > 0; }

void CTextExUI::DoEvent(const kit::Event& event) {
  if (!IsMouseEnabled() && event.IsMouse()) {
    // With the mouse disabled the parent gets the event unchanged, and links react to nothing.
    if (GetParent() != nullptr) GetParent()->DoEvent(event);
    else kit::CLabelUI::DoEvent(event);
    return;
  }
  switch (event.type) {
    case EventType::kSetCursor:
      if (LinkAt(event.pt) >= 0) {
        if (GetHost() != nullptr) GetHost()->SetCursor(kit::CursorKind::kHand);
        return;
      }
      break;
    case EventType::kButtonDown:
    case EventType::kDoubleClick:
      if (event.type == EventType::kDoubleClick && !IsEnabled()) break;
      // A press on a link only repaints and is kept from the label; the notification comes with
      // the button's release.
      if (LinkAt(event.pt) >= 0) {
        Invalidate();
        return;
      }
      break;
    case EventType::kButtonUp:
      if (IsEnabled()) {
        const int link = LinkAt(event.pt);
        if (link >= 0) {
          // Carries the link's index, not its target; GetLinkTarget gives the text for that index.
          Notify(kit::notify::kLink, static_cast<std::uintptr_t>(link));
          return;
        }
      }
      break;
    case EventType::kContextMenu:
      // Swallowed, so the label never sees a context menu request.
      return;
    case EventType::kMouseMove:
      if (IsEnabled() && m_nLinks > 0) {
        const int hover = LinkAt(event.pt);
        // Repaints only when the pointer enters or leaves a link or changes to another; moves
        // within one link go on to the label.
        if (hover != m_nHoverLink) {
          m_nHoverLink = hover;
          Invalidate();
          return;
        }
      }
      break;
    case EventType::kMouseLeave:
      if (IsEnabled() && m_nLinks > 0 && m_nHoverLink != -1) {
        m_nHoverLink = -1;
        Invalidate();
        return;
      }
      break;
    default:
      break;
  }
  kit::CLabelUI::DoEvent(event);
}

void CTextExUI::PaintText(kit::Canvas& canvas) {
  if (GetText().empty()) {
    // Without this, the rectangles of an earlier text would still answer to the mouse.
    m_nLinks = 0;
    return;
  }
  kit::ControlHost* host = GetHost();
  // A colour of 0 counts as not set. The host's default is stored in the control, so once it is
  // non-zero later paintings keep it.
  if (GetTextColor() == 0 && host != nullptr) SetTextColor(host->DefaultTextColor());
  if (GetDisabledTextColor() == 0 && host != nullptr) SetDisabledTextColor(host->DefaultDisabledColor());
  m_nLinks = kMaxLinks;
  const kit::Rect area = pos_.Deflate(GetTextPadding());
  const kit::Argb colour = IsEnabled() ? GetTextColor() : GetDisabledTextColor();
  if (IsShowHtml()) {
    const kit::FormattedText laid = kit::LayoutFormattedText(canvas, area, GetText(), GetFont(), GetTextStyle());
    const int found = static_cast<int>(laid.links.size());
    // The arrays hold kMaxLinks entries. Of 10 links the first 8 are recorded and can be clicked,
    // while all 10 are painted from laid.
    m_nLinks = found < kMaxLinks ? found : kMaxLinks;
    for (int i = 0; i < m_nLinks; ++i) {
      m_rcLinks[static_cast<std::size_t>(i)] = laid.links[static_cast<std::size_t>(i)].rect;
      m_sLinks[static_cast<std::size_t>(i)] = laid.links[static_cast<std::size_t>(i)].target;
    }
    const kit::Argb link = host != nullptr ? host->DefaultLinkColor() : colour;
    const kit::Argb hover = host != nullptr ? host->DefaultLinkHoverColor() : colour;
    canvas.PushClip(area);
    kit::PaintFormattedText(canvas, laid, colour, link, hover, m_nHoverLink);
    canvas.PopClip();
  } else {
    // Plain text has no links; this also drops those left from an earlier formatted painting.
    m_nLinks = 0;
    canvas.DrawText(area, GetText(), GetFont(), colour, GetTextStyle());
  }
}
