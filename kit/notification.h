// What a control tells its window: "click", "textchanged", "killfocus",
// "return" (Enter in an edit), "link" (wparam = link index), "selectchanged".
#pragma once

#include <cstdint>
#include <string>

namespace kit {

class Control;

namespace notify {
inline constexpr wchar_t kClick[] = L"click";
inline constexpr wchar_t kTextChanged[] = L"textchanged";
inline constexpr wchar_t kKillFocus[] = L"killfocus";
inline constexpr wchar_t kReturn[] = L"return";
inline constexpr wchar_t kLink[] = L"link";
inline constexpr wchar_t kSelectChanged[] = L"selectchanged";
}  // namespace notify

struct Notification {
  std::wstring type;
  Control* sender = nullptr;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

}  // namespace kit
