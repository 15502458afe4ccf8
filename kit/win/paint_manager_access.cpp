// PaintManager: the keyboard (navigation keys, focus ring) and screen readers
// (the window's IAccessible).
#include <algorithm>

#include "kit/focus_order.h"
#include "kit/focus_ring.h"
#include "kit/key_navigation.h"
#include "kit/win/paint_manager.h"

namespace kit {
namespace {

// Bit 30 of a key message: the key was already down (auto-repeat).
bool IsRepeat(LPARAM lParam) { return (lParam & (1L << 30)) != 0; }

}  // namespace

// A registered message, so that it meets no window's own messages.
UINT PaintManager::DefaultActionMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"kit.AccessibleDefaultAction");
  return message;
}

void PaintManager::SetFocusScope(Control* scope) { router_.SetFocusScope(scope); }
void PaintManager::SetDefaultButton(Control* button) { router_.SetDefaultButton(button); }
void PaintManager::SetCancelButton(Control* button) { router_.SetCancelButton(button); }
void PaintManager::SetAccessibleName(Control* control, std::wstring name) {
  if (control != nullptr) accessibleNames_[control] = std::move(name);
}

// In layout units, like the controls' positions it is compared with.
Rect PaintManager::ClientRect() const {
  RECT client{};
  if (hwnd_ != nullptr) ::GetClientRect(hwnd_, &client);
  return Rect{0, 0, scale_.UnitAt(client.right), scale_.UnitAt(client.bottom)};
}

bool PaintManager::PreTranslateKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || hwnd_ == nullptr || !root_) return false;
  if (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd)) return false;
  UpdateLayout();
  const KeyboardSetup setup = router_.Keyboard(root_.get(), ClientRect());
  const KeyDecision decision = DecideNavigationKey(setup, static_cast<unsigned>(msg.wParam), KeyModifiers());
  switch (decision.command) {
    case KeyCommand::kNone:
      return false;
    case KeyCommand::kSwallow:
      return true;
    case KeyCommand::kMoveFocus:
      FocusByKey(decision.target);
      return true;
    case KeyCommand::kPress:
      // A held key presses once.
      if (!IsRepeat(msg.lParam)) PressByKey(decision.target);
      return true;
    case KeyCommand::kConfirm:
      if (!IsRepeat(msg.lParam)) {
        Event enter;
        enter.type = EventType::kKeyDown;
        enter.key = vk::kReturn;
        router_.Dispatch(decision.target, enter);
      }
      return true;
  }
  return false;
}

void PaintManager::FocusByKey(Control* control) {
  ShowFocusCues(true);
  // Keys must come to this window again when the focus leaves the edit
  // window; the edit takes them itself when it gets the focus.
  if (::GetFocus() != hwnd_ && control->GetInterface(L"Edit") == nullptr) ::SetFocus(hwnd_);
  SetFocus(control);
}

void PaintManager::PressByKey(Control* control) {
  // As a click would: the focus moves to a button of the tab order first, so
  // an edit that had it ends its editing (and says so) before the button
  // acts. A button outside the order (the title bar's close button for Esc)
  // does not keep the focus: the edit only lets it go.
  ShowFocusCues(true);
  Control* focus = router_.Focus();
  if (control != focus) {
    const std::vector<Control*> order = FocusOrder(router_.Keyboard(root_.get(), ClientRect()).scope, ClientRect());
    if (std::find(order.begin(), order.end(), control) != order.end()) {
      FocusByKey(control);
      if (router_.Focus() != control) return;  // the edit's handler changed the window
    } else if (focus != nullptr && focus->GetInterface(L"Edit") != nullptr) {
      if (::GetFocus() != hwnd_) ::SetFocus(hwnd_);
      SetFocus(nullptr);
    }
  }
  Event press;
  press.type = EventType::kKeyDown;
  press.key = vk::kReturn;
  // The handler may end the window: nothing of this object is touched after.
  router_.Dispatch(control, press);
}

void PaintManager::ShowFocusCues(bool show) {
  if (focusCues_ == show) return;
  focusCues_ = show;
  InvalidateFocusRing(router_.Focus());
}

void PaintManager::InvalidateFocusRing(const Control* control) {
  if (control != nullptr) Invalidate(FocusRingRect(control->GetPos(), ClientRect()));
}

void PaintManager::PaintFocusRing(Canvas& canvas) {
  Control* focus = router_.Focus();
  if (!focusCues_ || focus == nullptr || !TakesKeyboardFocus(*focus, ClientRect())) return;
  kit::PaintFocusRing(canvas, focus->GetPos(), ClientRect());
}

LRESULT PaintManager::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = false;
  // The object id travels as a 32-bit value in lParam.
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || hwnd_ == nullptr) return 0;
  if (!accessible_) {
    WindowAccessible* made = WindowAccessible::Create(hwnd_, *this);
    if (made == nullptr) return 0;
    *accessible_.put() = made;
  }
  const LRESULT answer = accessible_->Answer(wParam);
  handled = answer != 0;
  return answer;
}

void PaintManager::DisconnectAccessible() {
  if (accessible_) accessible_->Disconnect();
  accessible_.reset();
}

void PaintManager::NotifyFocusEvent() {
  Control* focus = router_.Focus();
  if (hwnd_ == nullptr || focus == nullptr) return;
  const std::vector<AccessibleItem> items = AccessibleItems();
  const auto it = std::find_if(items.begin(), items.end(), [focus](const AccessibleItem& item) {
    return item.control == focus && item.role != AccessibleRole::kLink;
  });
  if (it != items.end()) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, static_cast<LONG>(it - items.begin() + 1));
}

std::vector<AccessibleItem> PaintManager::AccessibleItems() {
  UpdateLayout();
  return AccessibleChildren(root_.get(), ClientRect(), router_.Focus(), accessibleNames_);
}

void PaintManager::DoDefaultAction(Control* control) {
  if (hwnd_ != nullptr) ::PostMessageW(hwnd_, DefaultActionMessage(), 0, reinterpret_cast<LPARAM>(control));
}

void PaintManager::OnDefaultAction(LPARAM posted) {
  // The control may have gone or changed since the reader asked: compare the
  // pointer with what is there now, never follow it first.
  if (!::IsWindowEnabled(hwnd_)) return;  // a message box came up meanwhile
  const auto* wanted = reinterpret_cast<const Control*>(posted);
  for (const AccessibleItem& item : AccessibleItems()) {
    if (item.control != wanted || DefaultActionOf(item).empty()) continue;
    if (CanPressByKey(*item.control, ClientRect())) PressByKey(item.control);
    return;
  }
}

RECT PaintManager::ToScreen(const Rect& rect) {
  const Rect px = scale_.ToPixels(rect);
  RECT rc{px.left, px.top, px.right, px.bottom};
  if (hwnd_ != nullptr) ::MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

}  // namespace kit
