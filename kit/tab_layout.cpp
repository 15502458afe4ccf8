/*
 * Turns a stored index into the visibility of the children. The attribute only stores it;
 * ApplySelection has to run before the pages follow.
 */
#include "kit/tab_layout.h"

#include "kit/attributes.h"

namespace kit {

Control* TabLayout::GetInterface(std::wstring_view name) {
  return name == L"TabLayout" ? this : Container::GetInterface(name);
}

bool TabLayout::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (name == L"selectedid") {
    const auto index = attr::ParseInt(value);
    if (!index || *index < 0) return false;
    // Not checked against GetCount(), as the children may come later.
    cur_sel_ = *index;
    return true;
  }
  return Container::SetAttribute(name, value);
}

bool TabLayout::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  cur_sel_ = index;
  ApplySelection();
  return true;
}

void TabLayout::ApplySelection() {
  for (int i = 0; i < GetCount(); ++i) {
    Control* page = GetItemAt(i);
    // Floating children keep their own visibility but still count in the index.
    if (!page->IsFloat()) page->SetVisible(i == cur_sel_);
  }
  NeedUpdate();
  Invalidate();
}

}  // namespace kit
