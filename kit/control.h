// Base of every control of the tree: its state, attributes, layout hooks,
// painting and input handling. Bounds are client coordinates in layout units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/canvas.h"
#include "kit/control_host.h"
#include "kit/delegate.h"
#include "kit/event.h"
#include "kit/geometry.h"
#include "kit/picture.h"

namespace kit {

// State flags of a control.
namespace state {
constexpr unsigned kFocused = 0x01;
constexpr unsigned kSelected = 0x02;
constexpr unsigned kDisabled = 0x04;
constexpr unsigned kHot = 0x08;
constexpr unsigned kPushed = 0x10;
}  // namespace state

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // "ControlUI", "ButtonUI", ...: what the hit-test rule and the builder's
  // per-class defaults look at.
  virtual std::wstring_view GetClass() const { return L"ControlUI"; }
  // This control when it offers the named interface ("Control", "Button", ...).
  virtual Control* GetInterface(std::wstring_view name);

  // Tree and window.
  Control* GetParent() const { return parent_; }
  ControlHost* GetHost() const { return host_; }
  // Joins a window (and a parent); containers pass it on to their children.
  virtual void SetHost(ControlHost* host, Control* parent);
  // Named control in this subtree, this one included; null when none.
  virtual Control* FindByName(std::wstring_view name);
  // Topmost visible control at pt in this subtree (disabled ones included);
  // null when pt is outside.
  virtual Control* FindAt(Point pt);

  // Attributes of the layout; false for a name this control does not know.
  virtual bool SetAttribute(std::wstring_view name, std::wstring_view value);
  // A list of name="value" pairs, as shared styles and defaults hold them.
  void ApplyAttributeList(std::wstring_view list);

  // Layout: the size this control wants inside the space available (0 in a
  // direction = no wish, the layout decides), then its final rectangle.
  virtual Size EstimateSize(Size available);
  // Whether the layout may give this control less than its estimate along
  // a row that is too short (a text that then ends in an ellipsis).
  virtual bool CanShrink() const { return false; }
  virtual void SetPos(const Rect& rect);
  const Rect& GetPos() const { return pos_; }

  virtual void DoPaint(Canvas& canvas, const Rect& dirty);
  virtual void DoEvent(const Event& event);
  // Whether this control wants kSetCursor events.
  virtual bool WantsSetCursor() const { return false; }

  // Notifications raised by this control reach these handlers first.
  EventSource OnNotify;

  const std::wstring& GetName() const { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }
  const std::wstring& GetText() const { return text_; }
  virtual void SetText(const std::wstring& text);
  const std::wstring& GetToolTip() const { return tooltip_; }
  void SetToolTip(std::wstring text) { tooltip_ = std::move(text); }
  // What the tool tip shows while the mouse is over this control.
  virtual std::wstring HoverText() { return tooltip_; }
  const std::wstring& GetUserData() const { return user_data_; }
  void SetUserData(std::wstring data) { user_data_ = std::move(data); }
  std::uintptr_t GetTag() const { return tag_; }
  void SetTag(std::uintptr_t tag) { tag_ = tag; }

  bool IsVisible() const { return visible_; }
  virtual void SetVisible(bool visible);
  // Whether other is this control or lies inside it.
  bool Contains(const Control* other) const;
  // Visible with every ancestor visible.
  bool IsShown() const;
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool IsMouseEnabled() const { return mouse_enabled_; }
  void SetMouseEnabled(bool enabled) { mouse_enabled_ = enabled; }
  unsigned GetState() const { return state_; }

  // Size wishes; 0 = none.
  int GetFixedWidth() const { return fixed_.cx; }
  int GetFixedHeight() const { return fixed_.cy; }
  void SetFixedWidth(int width);
  void SetFixedHeight(int height);
  Size GetMinSize() const { return min_; }
  Size GetMaxSize() const { return max_; }
  void SetMinWidth(int w) { min_.cx = w; }
  void SetMinHeight(int h) { min_.cy = h; }
  void SetMaxWidth(int w) { max_.cx = w; }
  void SetMaxHeight(int h) { max_.cy = h; }
  // Space kept around this control by its layout (left, top, right, bottom).
  const Rect& GetPadding() const { return padding_; }
  void SetPadding(const Rect& padding);
  // A floating control is placed at its float position, relative to the
  // parent's top-left corner, and takes no space in the parent's layout.
  bool IsFloat() const { return float_; }
  void SetFloat(bool f);
  const Rect& GetFloatPos() const { return float_pos_; }
  void SetFloatPos(const Rect& pos);

  // Look.
  Argb GetBkColor() const { return bk_color_; }
  void SetBkColor(Argb colour);
  const Picture& GetBkImage() const { return bk_image_; }
  void SetBkImage(const Picture& picture);
  // The same from a picture's text, as a layout writes it; false (and no
  // change) when it does not parse.
  bool SetBkImage(std::wstring_view picture);
  int GetBorderSize() const { return border_size_; }
  void SetBorderSize(int size);
  Argb GetBorderColor() const { return border_color_; }
  void SetBorderColor(Argb colour);
  Size GetBorderRound() const { return border_round_; }
  void SetBorderRound(Size round);
  // Font index of the window; -1 = the window's default font.
  int GetFont() const { return font_; }
  void SetFont(int font);
  Argb GetTextColor() const { return text_color_; }
  void SetTextColor(Argb colour);
  Argb GetDisabledTextColor() const { return disabled_text_color_; }
  void SetDisabledTextColor(Argb colour);
  const Rect& GetTextPadding() const { return text_padding_; }
  void SetTextPadding(const Rect& padding);
  unsigned GetTextStyle() const { return text_style_; }
  void SetTextStyle(unsigned style);

  // Repaints this control's rectangle.
  void Invalidate();
  // Asks the window for a new layout pass.
  void NeedUpdate();

 protected:
  // Paint steps, in order.
  virtual void PaintBkColor(Canvas& canvas);
  virtual void PaintBkImage(Canvas& canvas);
  virtual void PaintStatusImage(Canvas& canvas);
  virtual void PaintText(Canvas& canvas);
  virtual void PaintBorder(Canvas& canvas);
  // Draws picture over this control; false when it could not be drawn.
  bool DrawPicture(Canvas& canvas, const Picture& picture);
  // Sends a notification with this control as sender (nothing without a host).
  void Notify(std::wstring_view type, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  // Text colour for painting: set colour or the window's default.
  Argb EffectiveTextColor() const;
  void SetStateFlag(unsigned flag, bool on);
  // Mouse enter and leave set and clear the hot state (enter only while
  // enabled); true when event was one of them.
  bool TrackHot(const Event& event);

  Rect pos_;
  unsigned text_style_ = 0;
  unsigned state_ = 0;

 private:
  ControlHost* host_ = nullptr;
  Control* parent_ = nullptr;
  std::wstring name_;
  std::wstring text_;
  std::wstring tooltip_;
  std::wstring user_data_;
  std::uintptr_t tag_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool mouse_enabled_ = true;
  Size fixed_;
  Size min_;
  Size max_{9999, 9999};
  Rect padding_;
  bool float_ = false;
  Rect float_pos_;
  Argb bk_color_ = 0;
  Picture bk_image_;
  int border_size_ = 0;
  Argb border_color_ = 0;
  Size border_round_;
  int font_ = -1;
  Argb text_color_ = 0;
  Argb disabled_text_color_ = 0;
  Rect text_padding_;
};

}  // namespace kit
