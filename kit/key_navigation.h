// What the navigation keys do in a skinned window, as a plain decision: Tab
// and Shift+Tab move the focus, Space presses the focused button (or toggles
// the focused option), Enter presses the focused button, confirms the text of
// the focused edit, or else presses the window's default button, Esc presses
// the window's cancel button. Other keys, and
// these with Ctrl or Alt, are left to the focused control.
#pragma once

#include "kit/control.h"
#include "kit/geometry.h"

namespace kit {

// Virtual keys of the navigation keys (Windows' VK_* values).
namespace vk {
constexpr unsigned kTab = 0x09;
constexpr unsigned kReturn = 0x0D;
constexpr unsigned kEscape = 0x1B;
constexpr unsigned kSpace = 0x20;
}  // namespace vk

struct KeyboardSetup {
  Control* scope = nullptr;           // Tab moves among the controls under it
  Rect view;                          // the client rectangle: controls outside are cut off
  Control* focus = nullptr;           // the control with the keyboard focus, or null
  Control* default_button = nullptr;  // Enter when the focus is not on a button
  Control* cancel_button = nullptr;   // Esc
};

enum class KeyCommand {
  kNone,       // not a navigation key here: the focused control gets it
  kMoveFocus,  // give target the focus
  kPress,      // press target (a button's click; an option toggles first)
  kConfirm,    // the edit target gets Enter: it confirms its text and keeps the focus
  kSwallow,    // a navigation key with nothing to do: nobody gets it
};

struct KeyDecision {
  KeyCommand command = KeyCommand::kNone;
  Control* target = nullptr;
};

KeyDecision DecideNavigationKey(const KeyboardSetup& setup, unsigned key, unsigned modifiers);

}  // namespace kit
