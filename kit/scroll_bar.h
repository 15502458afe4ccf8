// The skinned vertical scroll bar of a scrollable text: a thumb (state
// pictures normal, hot, pushed) on a track, no arrow buttons. It works on
// numbers: how tall the content is, how much of it the view shows, and the
// position (the content's offset at the top of the view).
#pragma once

#include <string_view>

#include "kit/canvas.h"
#include "kit/geometry.h"
#include "kit/picture.h"

namespace kit {

class ScrollBar {
 public:
  // Attributes of a scroll bar style: width, thumbnormalimage, thumbhotimage,
  // thumbpushedimage, thumbcolor, bkcolor, showbutton1/showbutton2 (only
  // "false": there are no arrow buttons). False for anything else.
  bool SetAttribute(std::wstring_view name, std::wstring_view value);
  void ApplyAttributeList(std::wstring_view list);

  int GetWidth() const { return width_; }
  void SetWidth(int width) { width_ = width < 0 ? 0 : width; }
  // Where the bar lies (its track).
  void SetRect(const Rect& rect) { rect_ = rect; }
  const Rect& GetRect() const { return rect_; }
  // Content and view heights; the position is kept in range.
  void SetRange(int content, int view);
  int GetPos() const { return pos_; }
  void SetPos(int pos);
  int GetMaxPos() const { return content_ > view_ ? content_ - view_ : 0; }
  // Needed at all: the content does not fit the view.
  bool IsNeeded() const { return GetMaxPos() > 0; }
  Rect ThumbRect() const;

  // Mouse input in the bar's coordinates; each returns whether the bar must
  // be repainted. A press on the thumb starts a drag, one on the track pages.
  bool OnButtonDown(Point pt);
  bool OnMouseMove(Point pt);
  bool OnButtonUp(Point pt);
  bool OnMouseLeave();
  bool IsDragging() const { return dragging_; }

  void Paint(Canvas& canvas) const;

 private:
  int TrackSpan() const;  // how far the thumb can travel

  Rect rect_;
  int width_ = 8;
  int content_ = 0;
  int view_ = 0;
  int pos_ = 0;
  bool hot_ = false;
  bool dragging_ = false;
  int drag_offset_ = 0;  // mouse y minus thumb top when the drag began
  Picture thumb_normal_;
  Picture thumb_hot_;
  Picture thumb_pushed_;
  Argb thumb_colour_ = 0;
  Argb bk_colour_ = 0;
};

}  // namespace kit
