/*
 * Matches attribute names to picture slots and picks one slot for a set of state bits; an empty
 * slot passes the choice on, ending at normal.
 */
#include "kit/state_pictures.h"

#include "kit/attributes.h"
#include "kit/control.h"

namespace kit {

bool StatePictures::SetAttribute(std::wstring_view name, std::wstring_view value) {
  Picture* picture = name == L"normalimage"     ? &normal
                     : name == L"hotimage"      ? &hot
                     : name == L"pushedimage"   ? &pushed
                     : name == L"focusedimage"  ? &focused
                     : name == L"disabledimage" ? &disabled
                                                : nullptr;
  if (picture == nullptr) return false;
  const auto parsed = attr::ParsePicture(value);
  // The slot is written only after a good parse, so a bad value leaves the earlier picture.
  if (!parsed) return false;
  *picture = *parsed;
  return true;
}

const Picture& StatePictures::For(unsigned s) const {
  if ((s & state::kDisabled) && !disabled.IsEmpty()) return disabled;
  if ((s & state::kPushed) && !pushed.IsEmpty()) return pushed;
  if ((s & (state::kHot | state::kPushed)) && !hot.IsEmpty()) return hot;
  if ((s & state::kFocused) && !focused.IsEmpty()) return focused;
  // May itself be empty. The reference points into this object.
  return normal;
}

}  // namespace kit
