/*
 * Turns the exact class name "TextEx" into a new CTextExUI owned by the caller; other names give
 * null.
 */
#include "msgbox/customcb.h"

#include "msgbox/text_ex.h"

std::unique_ptr<kit::Control> customcb::CreateControl(std::wstring_view class_name) {
  if (class_name == L"TextEx") return std::make_unique<CTextExUI>();
  return nullptr;
}
