/*
 * Capture, focus and timer requests go to the router when one is set, and otherwise change this
 * host's own fields. Notifications and reaped controls are recorded in either case. Nothing is
 * carried over between the two, so the router has to be set before the first such request.
 */
#include "tests/kit/fake_host.h"

#include "kit/utf8.h"

namespace kit::test {

void FakeHost::SendNotify(const Notification& n) {
  // Recorded before the sender hears of it, so anything the sender sends from OnNotify comes later
  // in the list.
  notifications.push_back(n);
  if (n.sender != nullptr) n.sender->OnNotify(n);
}

void FakeHost::SetCapture(Control* c) {
  if (router != nullptr) return router->SetCapture(c);
  capture = c;
}

void FakeHost::ReleaseCapture() {
  if (router != nullptr) return router->ReleaseCapture();
  capture = nullptr;
}

void FakeHost::SetTimer(Control* c, std::uintptr_t id, unsigned ms) {
  if (router != nullptr) return router->SetTimer(c, id, ms);
  timers[id] = ms;
}

void FakeHost::KillTimer(Control* c, std::uintptr_t id) {
  if (router != nullptr) return router->KillTimer(c, id);
  timers.erase(id);
}

void FakeHost::SetFocus(Control* c) {
  if (router != nullptr) return router->SetFocus(c);
  if (c == focus) return;
  Control* old = focus;
  // The field names the new control before either event goes out, so a kill-focus handler that
  // asks GetFocus already sees c.
  focus = c;
  if (old != nullptr) old->DoEvent(Plain(EventType::kKillFocus));
  if (c != nullptr) c->DoEvent(Plain(EventType::kSetFocus));
}

std::unique_ptr<NativeEdit> FakeHost::CreateNativeEdit(NativeEditListener& listener) {
  auto edit = std::make_unique<FakeNativeEdit>(listener);
  last_edit = edit.get();
  return edit;
}

void FakeHost::ReapControl(Control* c) {
  reaped.push_back(c);
  if (router != nullptr) return router->Reap(c);
  if (capture == c) capture = nullptr;
  if (focus == c) focus = nullptr;
}

bool FakeInputWindow::StartTimer(std::uintptr_t window_id, unsigned interval_ms) {
  if (!timers_work) return false;
  running[window_id] = interval_ms;
  return true;
}

void FakeInputWindow::ShowHoverTip(Control* control) {
  tips.push_back(control != nullptr ? control->HoverText() : std::wstring());
}

std::vector<std::string> FakeHost::Seen() const {
  std::vector<std::string> out;
  for (const auto& n : notifications) {
    out.push_back(Utf8FromWide(n.type) + ":" + (n.sender ? Utf8FromWide(n.sender->GetName()) : ""));
  }
  return out;
}

Event MouseAt(EventType type, int x, int y) {
  Event e;
  e.type = type;
  e.pt = {x, y};
  return e;
}

Event Plain(EventType type) {
  Event e;
  e.type = type;
  return e;
}

}  // namespace kit::test
