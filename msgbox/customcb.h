// The message box's control-creation callback: "TextEx" elements of its
// layout become CTextExUI; everything else is left to the kit.
#pragma once

#include "kit/builder.h"

class customcb : public kit::IDialogBuilderCallback {
 public:
  std::unique_ptr<kit::Control> CreateControl(std::wstring_view class_name) override;
};
