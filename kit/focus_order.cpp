/*
 * Builds the tab order by walking the control tree depth first, parents before their children, and
 * steps through the resulting list. The list is a snapshot of raw pointers, so it must not be kept
 * after controls leave the tree.
 */
#include "kit/focus_order.h"

#include <algorithm>

#include "kit/container.h"

namespace kit {
namespace {

bool Usable(Control& control, const Rect& view) {
  return control.IsEnabled() && control.IsShown() && !control.GetPos().Intersect(view).IsEmpty();
}

bool IsButton(Control& control) { return control.GetInterface(L"Button") != nullptr; }

void Collect(Control* control, const Rect& view, std::vector<Control*>& order) {
  // An invisible control hides its whole subtree from the walk. A disabled container is different:
  // it is not listed itself, but its children are still visited and judged one by one.
  if (control == nullptr || !control->IsVisible()) return;
  if (TakesKeyboardFocus(*control, view)) order.push_back(control);
  auto* container = dynamic_cast<Container*>(control);
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i) Collect(container->GetItemAt(i), view, order);
}

}  // namespace

bool TakesKeyboardFocus(Control& control, const Rect& view) {
  // A long text takes it too, so that it scrolls by keys.
  const bool takes = IsButton(control) || control.GetInterface(L"Edit") != nullptr ||
                     control.GetInterface(L"RichEdit") != nullptr;
  return takes && Usable(control, view);
}

bool CanPressByKey(Control& control, const Rect& view) { return IsButton(control) && Usable(control, view); }

std::vector<Control*> FocusOrder(Control* scope, const Rect& view) {
  std::vector<Control*> order;
  Collect(scope, view, order);
  return order;
}

Control* NextInFocusOrder(const std::vector<Control*>& order, const Control* current, bool backwards) {
  if (order.empty()) return nullptr;
  const auto at = std::find(order.begin(), order.end(), current);
  if (at == order.end()) return backwards ? order.back() : order.front();
  const auto index = static_cast<std::size_t>(at - order.begin());
  const std::size_t n = order.size();
  // Adding n first keeps the unsigned index from dropping below zero: with n = 3, backwards from 0
  // gives (0 + 3 - 1) % 3 = 2, and forwards from 2 gives 0.
  return order[backwards ? (index + n - 1) % n : (index + 1) % n];
}

}  // namespace kit
