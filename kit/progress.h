// A progress bar: the background picture (or colour) over the whole control,
// the foreground picture over the part that the value has reached.
#pragma once

#include "kit/label.h"

namespace kit {

class Progress : public CLabelUI {
 public:
  std::wstring_view GetClass() const override { return L"ProgressUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;

  int GetMinValue() const { return min_; }
  int GetMaxValue() const { return max_; }
  void SetMinValue(int v);
  void SetMaxValue(int v);
  int GetValue() const { return value_; }
  // Kept inside min..max.
  void SetValue(int v);
  bool IsHorizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal);
  void SetForeImage(const Picture& picture);
  // The part of the control the foreground covers.
  Rect ForeRect() const;

 protected:
  void PaintStatusImage(Canvas& canvas) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
  Picture fore_image_;
};

}  // namespace kit
