/*
 * Connects a skinned window to its paint manager's notifications and message filtering, and hands
 * notifications to registered handlers. OnCreate hooks the window up and OnFinalMessage undoes it.
 */
#include "kit/win/window_impl_base.h"

namespace kit {

WindowImplBase::WindowImplBase(const Skin& skin) : FramelessWindow(skin) {}
WindowImplBase::~WindowImplBase() = default;

void WindowImplBase::AddNotifyHandler(std::wstring type, std::wstring name,
                                      std::function<void(const Notification&)> handler) {
  map_.push_back(MapEntry{std::move(type), std::move(name), std::move(handler)});
}

void WindowImplBase::Notify(const Notification& msg) {
  for (const MapEntry& entry : map_) {
    if (entry.type != msg.type) continue;
    // An entry with a name needs a sender to compare. Entries are tried in the order they were
    // added, so a named handler must be added before a nameless one of the same type.
    if (!entry.name.empty() && (msg.sender == nullptr || msg.sender->GetName() != entry.name)) continue;
    entry.handler(msg);
    return;
  }
}

bool WindowImplBase::PreMessage(const MSG&) { return false; }

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  BuildWindow();
  // Before the window's own start-up, which may already show a box.
  pm_.AddNotifier(this);
  pm_.AddMessageFilter(this);
  InitWindow();
  handled = TRUE;
  return 0;
}

void WindowImplBase::OnFinalMessage(HWND) {
  pm_.RemoveNotifier(this);
  pm_.RemoveMessageFilter(this);
}

}  // namespace kit
