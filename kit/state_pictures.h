// The pictures a control shows by state (normalimage, hotimage, pushedimage,
// focusedimage, disabledimage), and which one a state calls for.
#pragma once

#include <string_view>

#include "kit/picture.h"

namespace kit {

struct StatePictures {
  Picture normal;
  Picture hot;
  Picture pushed;
  Picture focused;
  Picture disabled;

  // Takes the five attributes above; false for other names or bad values.
  bool SetAttribute(std::wstring_view name, std::wstring_view value);
  // Disabled, pushed, hot (also while pushed), focused, normal: the first
  // that applies and has a picture.
  const Picture& For(unsigned state) const;
};

}  // namespace kit
