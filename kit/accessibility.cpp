/*
 * Flattens a tree of controls into the list a screen reader is given. The tree is visited depth
 * first; each visible control is classed by its dynamic type or interface name and, if it has
 * something to say, appended as an entry, with its links right behind it. The client rectangle,
 * the focused control and the window's names are shared by the whole walk. Entries keep plain
 * pointers to their controls, so they must not outlive the tree. The default action follows from
 * an entry's role and states alone.
 */
#include "kit/accessibility.h"

#include "kit/attributes.h"
#include "kit/container.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/text.h"

namespace kit {
namespace {

std::wstring NameOf(Control& control, const AccessibleNames& names) {
  std::wstring name = attr::TrimBlanks(control.GetText());
  if (name.empty()) name = attr::TrimBlanks(control.GetToolTip());
  if (name.empty()) {
    const auto given = names.find(&control);
    if (given != names.end()) name = given->second;
  }
  return name;
}

// The window's name wins here even if the control has a tool tip, and the control's text is left
// out because it is already the value.
std::wstring GivenName(Control& control, const AccessibleNames& names) {
  const auto given = names.find(&control);
  return given != names.end() ? given->second : attr::TrimBlanks(control.GetToolTip());
}

std::wstring Percentage(const Progress& bar) {
  // A range of zero or less gives 0% instead of a division by zero. From 50 to 250 a value of 100
  // gives 50 * 100 / 200 = 25%; fractions are cut off.
  const int range = bar.GetMaxValue() - bar.GetMinValue();
  const int percent = range > 0 ? (bar.GetValue() - bar.GetMinValue()) * 100 / range : 0;
  return std::to_wstring(percent) + L"%";
}

class Collector {
 public:
  Collector(const Rect& view, const Control* focus, const AccessibleNames& names)
      : view_(view), focus_(focus), names_(names) {}

  void Visit(Control* control) {
    // A hidden control takes its whole subtree out of the list.
    if (control == nullptr || !control->IsVisible()) return;
    Describe(*control);
    auto* container = dynamic_cast<Container*>(control);
    if (container == nullptr) return;
    // Children are visited even when the container itself got no entry, so a layout is left out
    // but its contents are not.
    for (int i = 0; i < container->GetCount(); ++i) Visit(container->GetItemAt(i));
  }

  std::vector<AccessibleItem> items;

 private:
  void Describe(Control& control) {
    AccessibleItem item;
    item.control = &control;
    item.location = control.GetPos();
    item.name = NameOf(control, names_);
    bool focusable = true;
    // Options are tested before buttons, so a control that passes both casts keeps its check
    // state.
    if (auto* option = dynamic_cast<Option*>(&control)) {
      item.role = AccessibleRole::kCheckButton;
      if (option->IsSelected()) item.states |= accessible_state::kChecked;
    } else if (dynamic_cast<Button*>(&control) != nullptr) {
      item.role = AccessibleRole::kPushButton;
    } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
      item.role = AccessibleRole::kEditableText;
      item.value = edit->GetText();
      if (edit->IsReadOnly()) item.states |= accessible_state::kReadOnly;
    } else if (control.GetInterface(L"RichEdit") != nullptr) {
      // Its text is the value; the name is what the window calls it.
      item.role = AccessibleRole::kDocument;
      item.states |= accessible_state::kReadOnly;
      item.value = control.GetText();
      item.name = GivenName(control, names_);
    } else if (auto* bar = dynamic_cast<Progress*>(&control)) {
      item.role = AccessibleRole::kProgressBar;
      item.value = Percentage(*bar);
      focusable = false;
    } else if (control.GetInterface(L"Label") != nullptr) {
      // A text without words (a picture holder) says nothing, unless the
      // window named its picture.
      if (item.name.empty()) return;
      // The name is not empty here, so without words of its own it came from the tool tip or the
      // window: a named picture.
      item.role = attr::TrimBlanks(control.GetText()).empty() ? AccessibleRole::kGraphic : AccessibleRole::kStaticText;
      focusable = false;
    } else {
      return;  // layouts, spacers and pictures
    }
    if (!control.IsEnabled()) item.states |= accessible_state::kUnavailable;
    else if (focusable) item.states |= accessible_state::kFocusable;
    if (&control == focus_) item.states |= accessible_state::kFocused;
    if (item.location.Intersect(view_).IsEmpty()) item.states |= accessible_state::kInvisible;
    const bool invisible = (item.states & accessible_state::kInvisible) != 0;
    items.push_back(std::move(item));
    if (auto* text = dynamic_cast<Text*>(&control)) AddLinks(*text, invisible);
  }

  // Each piece of a link in a formatted text (one per line it covers) is a
  // link of its own, named by its words.
  void AddLinks(Text& text, bool invisible) {
    const std::vector<TextLink>& links = text.Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
      const TextLink& link = links[i];
      AccessibleItem item;
      item.control = &text;
      item.role = AccessibleRole::kLink;
      for (const TextRun& run : text.Runs()) {
        if (run.link == static_cast<int>(i) && !run.rect.Intersect(link.rect).IsEmpty()) item.name += run.text;
      }
      item.name = attr::TrimBlanks(item.name);
      if (item.name.empty()) item.name = link.target;
      item.location = link.rect;
      item.states = text.IsEnabled() ? accessible_state::kFocusable : accessible_state::kUnavailable;
      if (invisible || link.rect.Intersect(view_).IsEmpty()) item.states |= accessible_state::kInvisible;
      items.push_back(std::move(item));
    }
  }

  Rect view_;
  // Compared by address and never followed; null simply marks no entry as focused.
  const Control* focus_;
  const AccessibleNames& names_;
};

}  // namespace

std::vector<AccessibleItem> AccessibleChildren(Control* root, const Rect& view, const Control* focus,
                                               const AccessibleNames& names) {
  Collector collector(view, focus, names);
  collector.Visit(root);
  // items is a member, not a local, so without the move the list would be copied.
  return std::move(collector.items);
}

std::wstring DefaultActionOf(const AccessibleItem& item) {
  // Checked before the role, so a disabled or cut-off button offers no action.
  if (item.states & (accessible_state::kUnavailable | accessible_state::kInvisible)) return {};
  switch (item.role) {
    case AccessibleRole::kPushButton: return L"按下";
    case AccessibleRole::kCheckButton: return (item.states & accessible_state::kChecked) ? L"取消选中" : L"选中";
    default: return {};
  }
}

}  // namespace kit
