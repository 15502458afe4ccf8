// A push button: state pictures (normal, hot, pushed, focused, disabled;
// usually parts of one file chosen by source rectangles) or state colours
// with the control's corner radius. "click" is raised when the left button is
// released over the button it was pressed on.
#pragma once

#include "kit/label.h"
#include "kit/state_pictures.h"

namespace kit {

class Button : public CLabelUI {
 public:
  Button();
  std::wstring_view GetClass() const override { return L"ButtonUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;
  void DoEvent(const Event& event) override;
  void SetEnabled(bool enabled) override;

  StatePictures& Pictures() { return pictures_; }
  void SetHotBkColor(Argb c);
  void SetPushedBkColor(Argb c);

 protected:
  // What a click does: a button raises "click"; an option also toggles.
  virtual void Activate();
  void PaintBkColor(Canvas& canvas) override;
  void PaintStatusImage(Canvas& canvas) override;

 private:
  StatePictures pictures_;
  Argb hot_bk_color_ = 0;
  Argb pushed_bk_color_ = 0;
};

}  // namespace kit
