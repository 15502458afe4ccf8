// Keyboard focus among the controls of a window: which controls take it (the
// push buttons, options, edits and long texts a person can see and use) and in what order
// Tab visits them: the order of the tree, which is the reading order of the
// layouts.
#pragma once

#include <vector>

#include "kit/control.h"
#include "kit/geometry.h"

namespace kit {

// Whether control is a button, option, edit or long text (RichEdit) that is enabled, shown and
// inside view (the window's client rectangle: a window made smaller than its
// layout cuts controls off, and those cannot be used).
bool TakesKeyboardFocus(Control& control, const Rect& view);

// Whether control can be pressed by a key: a button or option, enabled, shown
// and inside view.
bool CanPressByKey(Control& control, const Rect& view);

// The controls under scope (scope included) that take the focus, in tab order.
std::vector<Control*> FocusOrder(Control* scope, const Rect& view);

// The control after current in order (before it when backwards), wrapping at
// the ends; the first (last) one when current is not in order; null when order
// is empty.
Control* NextInFocusOrder(const std::vector<Control*>& order, const Control* current, bool backwards);

}  // namespace kit
