// Pages stacked in one place; only the selected child is visible.
#pragma once

#include "kit/container.h"

namespace kit {

class TabLayout : public Container {
 public:
  std::wstring_view GetClass() const override { return L"TabLayoutUI"; }
  Control* GetInterface(std::wstring_view name) override;
  bool SetAttribute(std::wstring_view name, std::wstring_view value) override;

  int GetCurSel() const { return cur_sel_; }
  // Shows the child at index and hides the others; false for an index out
  // of range (nothing changes then).
  bool SelectItem(int index);
  // Selects again once children were added (the layout's "selectedid").
  void ApplySelection();

 private:
  int cur_sel_ = 0;
};

}  // namespace kit
