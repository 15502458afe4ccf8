// A control holding others. The plain container places every child in its
// inner rectangle (inset removed) at the child's fixed size; the box layouts
// and the tab layout derive from it. Floating children are placed by their
// float position, relative to the container's top-left corner, and lie above
// the others for painting and hit testing.
#pragma once

#include <memory>
#include <vector>

#include "kit/control.h"

namespace kit {

class Container : public Control {
 public:
  std::wstring_view GetClass() const override { return L"ContainerUI"; }
  Control* GetInterface(std::wstring_view name) override;

  // Takes the child; returns it for convenience.
  Control* Add(std::unique_ptr<Control> child);
  // Removes and destroys the child; false when it is not one of ours.
  bool Remove(Control* child);
  int GetCount() const { return static_cast<int>(items_.size()); }
  Control* GetItemAt(int index) const;
  int GetItemIndex(const Control* child) const;

  const Rect& GetInset() const { return inset_; }
  void SetInset(const Rect& inset);
  int GetChildPadding() const { return child_padding_; }
  void SetChildPadding(int padding);

  void SetHost(ControlHost* host, Control* parent) override;
  Control* FindByName(std::wstring_view name) override;
  Control* FindAt(Point pt) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void SetPos(const Rect& rect) override;
  void DoPaint(Canvas& canvas, const Rect& dirty) override;

 protected:
  // Inner rectangle: the control's rectangle without the inset.
  Rect InnerRect() const { return pos_.Deflate(inset_); }
  // Places the floating children; every layout calls it after its own pass.
  void PlaceFloatingChildren();

  std::vector<std::unique_ptr<Control>> items_;

 private:
  Rect inset_;
  int child_padding_ = 0;
};

}  // namespace kit
