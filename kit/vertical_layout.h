// Children one below the other; see box_layout.h for the arithmetic.
#pragma once

#include "kit/container.h"

namespace kit {

class VerticalLayout : public Container {
 public:
  std::wstring_view GetClass() const override { return L"VerticalLayoutUI"; }
  Control* GetInterface(std::wstring_view name) override;
  void SetPos(const Rect& rect) override;
};

}  // namespace kit
