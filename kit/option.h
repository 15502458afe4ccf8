// A check box: a button with a selected state that each click toggles. The
// "click" notification comes after the toggle, so handlers read the new state.
#pragma once

#include "kit/button.h"

namespace kit {

class Option : public Button {
 public:
  std::wstring_view GetClass() const override { return L"OptionUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;

  bool IsSelected() const { return (GetState() & state::kSelected) != 0; }
  // Changes the state without notifying.
  void Selected(bool selected);

 protected:
  void Activate() override;
  void PaintStatusImage(Canvas& canvas) override;

 private:
  Picture selected_image_;
  Picture selected_hot_image_;
};

}  // namespace kit
