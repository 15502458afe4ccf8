/*
 * Implements what the controls share: attributes parsed from text, state flags, default painting
 * and default event handling. Setters store a value and then ask the host either for a repaint
 * (Invalidate) or for a new layout pass (NeedUpdate), depending on whether the value affects the
 * look or the placement. Without a host both do nothing, so a tree can be built and configured
 * before it joins a window. Derived classes handle their own attribute names and events first and
 * pass the rest down to here.
 */
#include "kit/control.h"

#include "kit/attributes.h"
#include "kit/text_style.h"

namespace kit {

Control* Control::GetInterface(std::wstring_view name) {
  return name == L"Control" ? this : nullptr;
}

void Control::SetHost(ControlHost* host, Control* parent) {
  host_ = host;
  parent_ = parent;
}

Control* Control::FindByName(std::wstring_view name) {
  // An empty name never matches, so a search for one does not return the first unnamed control.
  return !name.empty() && name_ == name ? this : nullptr;
}

Control* Control::FindAt(Point pt) {
  return visible_ && pos_.Contains(pt) ? this : nullptr;
}

namespace {

// Sets field from the parsed value; false (attribute ignored) when it does not parse.
template <typename T, typename Setter>
bool Apply(const std::optional<T>& value, Setter set) {
  // No value means the text did not parse; the setter is not run and the field keeps its old
  // value.
  if (!value) return false;
  set(*value);
  return true;
}

void SetFlag(unsigned& style, unsigned flag, bool on) {
  style = on ? (style | flag) : (style & ~flag);
}

}  // namespace

bool Control::SetAttribute(std::wstring_view name, std::wstring_view value) {
  using namespace attr;
  // Text attributes need no parsing, so they succeed with whatever value they get, an empty one
  // included.
  const auto text = [&value](auto set) {
    set(std::wstring(value));
    return true;
  };
  if (name == L"name") return text([this](std::wstring v) { SetName(std::move(v)); });
  if (name == L"text") return text([this](std::wstring v) { SetText(v); });
  if (name == L"tooltip") return text([this](std::wstring v) { SetToolTip(std::move(v)); });
  if (name == L"userdata") return text([this](std::wstring v) { SetUserData(std::move(v)); });
  if (name == L"pos") {
    // Floating controls are placed by it; it also gives the fixed size.
    return Apply(ParseRect(value), [this](const Rect& r) {
      SetFloatPos(r);
      // A rectangle from 10 to 110 gives a fixed width of 100. A width of 0 or less is passed as
      // 0, meaning no wish; SetFixedWidth would ignore a negative number and leave an earlier
      // width in force.
      SetFixedWidth(r.Width() > 0 ? r.Width() : 0);
      SetFixedHeight(r.Height() > 0 ? r.Height() : 0);
    });
  }
  if (name == L"float") return Apply(ParseBool(value), [this](bool b) { SetFloat(b); });
  if (name == L"padding") return Apply(ParseRect(value), [this](const Rect& r) { SetPadding(r); });
  if (name == L"width") return Apply(ParseInt(value), [this](int v) { SetFixedWidth(v); });
  if (name == L"height") return Apply(ParseInt(value), [this](int v) { SetFixedHeight(v); });
  if (name == L"minwidth") return Apply(ParseInt(value), [this](int v) { SetMinWidth(v); });
  if (name == L"minheight") return Apply(ParseInt(value), [this](int v) { SetMinHeight(v); });
  if (name == L"maxwidth") return Apply(ParseInt(value), [this](int v) { SetMaxWidth(v); });
  if (name == L"maxheight") return Apply(ParseInt(value), [this](int v) { SetMaxHeight(v); });
  if (name == L"bkcolor") return Apply(ParseColor(value), [this](Argb c) { SetBkColor(c); });
  if (name == L"bkimage") return SetBkImage(value);
  if (name == L"bordersize") return Apply(ParseInt(value), [this](int v) { SetBorderSize(v); });
  if (name == L"bordercolor") return Apply(ParseColor(value), [this](Argb c) { SetBorderColor(c); });
  if (name == L"borderround") return Apply(ParseSize(value), [this](Size s) { SetBorderRound(s); });
  if (name == L"visible") return Apply(ParseBool(value), [this](bool b) { SetVisible(b); });
  if (name == L"enabled") return Apply(ParseBool(value), [this](bool b) { SetEnabled(b); });
  if (name == L"mouse") return Apply(ParseBool(value), [this](bool b) { SetMouseEnabled(b); });
  if (name == L"font") return Apply(ParseInt(value), [this](int v) { SetFont(v); });
  if (name == L"textcolor") return Apply(ParseColor(value), [this](Argb c) { SetTextColor(c); });
  if (name == L"disabledtextcolor") {
    return Apply(ParseColor(value), [this](Argb c) { SetDisabledTextColor(c); });
  }
  if (name == L"textpadding") return Apply(ParseRect(value), [this](const Rect& r) { SetTextPadding(r); });
  if (name == L"align") {
    // Both bits are cleared first, so changing from center to right cannot leave the two set
    // together. Left has no bit of its own. An unknown word returns before SetTextStyle, which
    // leaves the style as it was.
    unsigned style = text_style_ & ~(text_style::kCenter | text_style::kRight);
    if (value == L"center") style |= text_style::kCenter;
    else if (value == L"right") style |= text_style::kRight;
    else if (value != L"left") return false;
    SetTextStyle(style);
    return true;
  }
  if (name == L"valign") {
    // Works like align: top is the absence of both bits, and an unknown word changes nothing.
    unsigned style = text_style_ & ~(text_style::kVCenter | text_style::kBottom);
    if (value == L"center" || value == L"vcenter") style |= text_style::kVCenter;
    else if (value == L"bottom") style |= text_style::kBottom;
    else if (value != L"top") return false;
    SetTextStyle(style);
    return true;
  }
  if (name == L"endellipsis" || name == L"wordbreak" || name == L"singleline") {
    const unsigned flag = name == L"endellipsis" ? text_style::kEndEllipsis
                          : name == L"wordbreak" ? text_style::kWordBreak
                                                 : text_style::kSingleLine;
    return Apply(ParseBool(value), [this, flag](bool b) {
      // Works on a copy and stores it through SetTextStyle, which also asks for the repaint.
      unsigned style = text_style_;
      SetFlag(style, flag, b);
      SetTextStyle(style);
    });
  }
  return false;
}

void Control::ApplyAttributeList(std::wstring_view list) {
  // Pairs are applied in the order the parser returns them, so a later one overrides an earlier
  // one for the same property. Results are dropped: a pair that fails does not stop the rest. The
  // call is virtual, so names known only to a derived class work too.
  for (const auto& [name, value] : attr::ParseAttributeList(list)) SetAttribute(name, value);
}

// The wish is the fixed size whatever space is offered; the minimum and maximum are not applied
// here.
Size Control::EstimateSize(Size /*available*/) { return fixed_; }

void Control::SetPos(const Rect& rect) {
  if (rect == pos_) return;
  // Invalidate uses pos_, so it is called once before the change to repaint the area left behind
  // and once after it for the new area.
  Invalidate();
  pos_ = rect;
  Invalidate();
}

void Control::DoPaint(Canvas& canvas, const Rect& dirty) {
  if (pos_.Intersect(dirty).IsEmpty()) return;
  // Each step paints over the ones before it, so the border ends up on top of the text and
  // pictures.
  PaintBkColor(canvas);
  PaintBkImage(canvas);
  PaintStatusImage(canvas);
  PaintText(canvas);
  PaintBorder(canvas);
}

void Control::PaintBkColor(Canvas& canvas) {
  if (bk_color_ == 0) return;
  if (border_round_.cx > 0 || border_round_.cy > 0) canvas.FillRoundRect(pos_, border_round_, bk_color_);
  else canvas.FillRect(pos_, bk_color_);
}

void Control::PaintBkImage(Canvas& canvas) {
  if (!bk_image_.IsEmpty()) DrawPicture(canvas, bk_image_);
}

// Empty hook between background and text; Button, for one, draws its state picture here.
void Control::PaintStatusImage(Canvas&) {}

void Control::PaintText(Canvas&) {}

void Control::PaintBorder(Canvas& canvas) {
  // Size and colour must both be set; either one alone draws nothing.
  if (border_size_ > 0 && border_color_ != 0) {
    canvas.DrawBorder(pos_, border_size_, border_round_, border_color_);
  }
}

bool Control::DrawPicture(Canvas& canvas, const Picture& picture) {
  return !picture.IsEmpty() && canvas.DrawPicture(pos_, picture);
}

void Control::DoEvent(const Event& event) {
  // Mouse input the control does not take goes to its parent.
  if (event.IsMouse() && !mouse_enabled_ && parent_ != nullptr) {
    // The parent applies the same test, so the event climbs to the nearest ancestor that takes the
    // mouse. A control without a parent handles it itself.
    parent_->DoEvent(event);
    return;
  }
  switch (event.type) {
    case EventType::kSetFocus:
      SetStateFlag(state::kFocused, true);
      Invalidate();
      break;
    case EventType::kKillFocus:
      SetStateFlag(state::kFocused, false);
      Invalidate();
      break;
    case EventType::kSetCursor:
      if (host_ != nullptr) host_->SetCursor(CursorKind::kArrow);
      break;
    case EventType::kScrollWheel:
      // Unhandled wheel turns reach the scrollable ancestor.
      if (parent_ != nullptr) parent_->DoEvent(event);
      break;
    default:
      break;
  }
}

void Control::SetText(const std::wstring& text) {
  // Setting the same text again costs no repaint. A new text asks for a repaint only, not for a
  // layout pass.
  if (text == text_) return;
  text_ = text;
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Hiding the focused or captured control (or its page) takes the focus or
  // the capture away, so a hidden button cannot be clicked.
  if (!visible && host_ != nullptr) {
    // Contains is false for null, so a window without a focused or capturing control needs no
    // extra test.
    if (Contains(host_->GetFocus())) host_->SetFocus(nullptr);
    if (Contains(host_->GetCapture())) host_->ReleaseCapture();
  }
  // A layout pass is needed because containers give hidden children no place.
  NeedUpdate();
}

bool Control::Contains(const Control* other) const {
  // Climbs from other through its parents, so the cost is the depth of the tree, not the size of
  // this subtree.
  for (const Control* c = other; c != nullptr; c = c->parent_) {
    if (c == this) return true;
  }
  return false;
}

bool Control::IsShown() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  SetStateFlag(state::kDisabled, !enabled);
  // Focus and selection stay. A focused, hot and pushed control (0x19) ends at 0x05, focused and
  // disabled. Enabling it again does not bring the hot flag back; TrackHot sets that on the next
  // mouse enter.
  if (!enabled) SetStateFlag(state::kHot | state::kPushed, false);
  Invalidate();
}

void Control::SetFixedWidth(int width) {
  // A negative width is ignored and the earlier wish stays; 0 removes the wish.
  if (width < 0) return;
  fixed_.cx = width;
  NeedUpdate();
}

void Control::SetFixedHeight(int height) {
  if (height < 0) return;
  fixed_.cy = height;
  NeedUpdate();
}

void Control::SetPadding(const Rect& padding) {
  padding_ = padding;
  NeedUpdate();
}

void Control::SetFloat(bool f) {
  float_ = f;
  NeedUpdate();
}

void Control::SetFloatPos(const Rect& pos) {
  float_pos_ = pos;
  NeedUpdate();
}

void Control::SetBkColor(Argb colour) {
  bk_color_ = colour;
  Invalidate();
}

void Control::SetBkImage(const Picture& picture) {
  bk_image_ = picture;
  Invalidate();
}

bool Control::SetBkImage(std::wstring_view picture) {
  const auto parsed = attr::ParsePicture(picture);
  if (parsed) SetBkImage(*parsed);
  return parsed.has_value();
}

void Control::SetBorderSize(int size) {
  // Unlike the fixed sizes, a negative border size is not ignored but stored as 0, which turns the
  // border off.
  border_size_ = size < 0 ? 0 : size;
  Invalidate();
}

void Control::SetBorderColor(Argb colour) {
  border_color_ = colour;
  Invalidate();
}

void Control::SetBorderRound(Size round) {
  border_round_ = round;
  Invalidate();
}

void Control::SetFont(int font) {
  font_ = font;
  Invalidate();
}

void Control::SetTextColor(Argb colour) {
  text_color_ = colour;
  Invalidate();
}

void Control::SetDisabledTextColor(Argb colour) {
  disabled_text_color_ = colour;
  Invalidate();
}

void Control::SetTextPadding(const Rect& padding) {
  text_padding_ = padding;
  // Asks for a layout pass and not just a repaint, since a control may count this padding in its
  // size estimate.
  NeedUpdate();
}

void Control::SetTextStyle(unsigned style) {
  text_style_ = style;
  Invalidate();
}

void Control::Invalidate() {
  // A control that has not been placed yet has an empty rectangle and nothing on screen to
  // repaint.
  if (host_ != nullptr && !pos_.IsEmpty()) host_->Invalidate(pos_);
}

void Control::NeedUpdate() {
  if (host_ != nullptr) host_->NeedUpdate();
}

void Control::Notify(std::wstring_view type, std::uintptr_t wparam, std::intptr_t lparam) {
  if (host_ == nullptr) return;
  // The notification holds its own copy of the type but only a plain pointer to the sender, so it
  // must not be used once this control is destroyed.
  host_->SendNotify(Notification{std::wstring(type), this, wparam, lparam});
}

Argb Control::EffectiveTextColor() const {
  if (!enabled_) {
    // A colour of 0 counts as not set. The order is the control's own colour, the window's
    // default, then a fixed opaque one for a control without a window.
    if (disabled_text_color_ != 0) return disabled_text_color_;
    return host_ != nullptr ? host_->DefaultDisabledColor() : 0xFFA7A6AA;
  }
  if (text_color_ != 0) return text_color_;
  return host_ != nullptr ? host_->DefaultTextColor() : 0xFF000000;
}

bool Control::TrackHot(const Event& event) {
  if (event.type != EventType::kMouseEnter && event.type != EventType::kMouseLeave) return false;
  // Entering a disabled control gives false here, so it does not turn hot, yet the event still
  // counts as handled.
  const bool hot = event.type == EventType::kMouseEnter && enabled_;
  // Repaints only when the flag really changes.
  if (hot != ((state_ & state::kHot) != 0)) {
    SetStateFlag(state::kHot, hot);
    Invalidate();
  }
  return true;
}

void Control::SetStateFlag(unsigned flag, bool on) {
  // The flag may combine several bits, as in SetEnabled. Nothing is repainted here; callers do
  // that themselves, so they can change several flags first.
  state_ = on ? (state_ | flag) : (state_ & ~flag);
}

}  // namespace kit
