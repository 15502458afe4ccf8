#include "kit/key_navigation.h"

#include "kit/event.h"
#include "kit/focus_order.h"

namespace kit {
namespace {

KeyDecision Press(Control* target, const Rect& view) {
  if (target != nullptr && CanPressByKey(*target, view)) return {KeyCommand::kPress, target};
  return {KeyCommand::kSwallow, nullptr};
}

}  // namespace

KeyDecision DecideNavigationKey(const KeyboardSetup& setup, unsigned key, unsigned modifiers) {
  // Ctrl and Alt combinations belong to the system and the edit (Alt+F4, Ctrl+A).
  if ((modifiers & (modifier::kControl | modifier::kAlt)) != 0) return {};
  const bool shift = (modifiers & modifier::kShift) != 0;
  const bool focus_is_button = setup.focus != nullptr && CanPressByKey(*setup.focus, setup.view);
  switch (key) {
    case vk::kTab: {
      Control* next = NextInFocusOrder(FocusOrder(setup.scope, setup.view), setup.focus, shift);
      if (next == nullptr) return {KeyCommand::kSwallow, nullptr};
      return {KeyCommand::kMoveFocus, next};
    }
    case vk::kReturn:
      if (shift) return {};
      // A typed path is confirmed, not installed to before the person has seen it.
      if (setup.focus != nullptr && setup.focus->GetInterface(L"Edit") != nullptr) {
        return {KeyCommand::kConfirm, setup.focus};
      }
      return Press(focus_is_button ? setup.focus : setup.default_button, setup.view);
    case vk::kEscape:
      if (shift) return {};
      return Press(setup.cancel_button, setup.view);
    case vk::kSpace:
      // In an edit a space is text.
      if (shift || !focus_is_button) return {};
      return {KeyCommand::kPress, setup.focus};
    default:
      return {};
  }
}

}  // namespace kit
