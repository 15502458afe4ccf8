// What a screen reader learns about a window's controls: one entry per
// button, option, text, edit, document (a long read-only text), progress bar,
// link and named picture that is shown, with its role, name, state, location
// and value. The Windows layer hands these out
// through Active Accessibility; the rules live here, without Windows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/control.h"
#include "kit/geometry.h"

namespace kit {

enum class AccessibleRole {
  kPushButton,
  kCheckButton,
  kStaticText,
  kEditableText,
  kProgressBar,
  kLink,
  kDocument,  // read as a whole: its text is the value
  kGraphic,   // a picture that means something (a message box's icon)
};

namespace accessible_state {
constexpr unsigned kFocused = 0x01;
constexpr unsigned kUnavailable = 0x02;  // disabled
constexpr unsigned kChecked = 0x04;
constexpr unsigned kInvisible = 0x08;    // cut off by the window's size
constexpr unsigned kFocusable = 0x10;
constexpr unsigned kReadOnly = 0x20;
}  // namespace accessible_state

// Names the window gives to controls that show their meaning only in a
// picture (a button without text or tool tip).
using AccessibleNames = std::map<const Control*, std::wstring>;

struct AccessibleItem {
  Control* control = nullptr;
  AccessibleRole role = AccessibleRole::kStaticText;
  std::wstring name;
  unsigned states = 0;  // accessible_state flags
  Rect location;        // client coordinates, layout units
  std::wstring value;   // the progress bar's percentage, the edit's or document's text
};

// What the default action of an entry is called ("按下", "选中", ...); empty
// when it has none. Buttons and options have one while they are usable.
std::wstring DefaultActionOf(const AccessibleItem& item);

// The entries under root in tree order. view is the client rectangle, focus
// the control with the keyboard focus; names come from names first when the
// control has neither text nor tool tip.
std::vector<AccessibleItem> AccessibleChildren(Control* root, const Rect& view, const Control* focus,
                                               const AccessibleNames& names);

}  // namespace kit
