// Event binding: a control's OnNotify runs its handlers for each of its
// notifications. CDelegate binds a member operation of an object:
//   button->OnNotify += MakeDelegate(this, &CMsgBoxWnd::OnBtnOk);
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "kit/notification.h"

namespace kit {

using NotifyHandler = std::function<bool(const Notification&)>;

template <typename T>
class CDelegate {
 public:
  using Method = bool (T::*)(const Notification&);
  CDelegate(T* object, Method method) : object_(object), method_(method) {}
  bool operator()(const Notification& n) const { return (object_->*method_)(n); }

 private:
  T* object_;
  Method method_;
};

template <typename T>
CDelegate<T> MakeDelegate(T* object, bool (T::*method)(const Notification&)) {
  return CDelegate<T>(object, method);
}

class EventSource {
 public:
  EventSource& operator+=(NotifyHandler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  bool empty() const { return handlers_.empty(); }
  void clear() { handlers_.clear(); }
  // Runs every handler; true when one of them handled the notification.
  bool operator()(const Notification& n) const {
    const auto handlers = handlers_;  // a handler may bind further handlers
    bool handled = false;
    for (const auto& h : handlers) handled = h(n) || handled;
    return handled;
  }

 private:
  std::vector<NotifyHandler> handlers_;
};

}  // namespace kit
