// WindowImplBase: the base of the installer's main skinned window. A
// frameless window built from the skin (see FramelessWindow) that also passes
// the controls' notifications through a message map to its handlers and sees
// the queued messages of its window first.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/win/frameless_window.h"

namespace kit {

class WindowImplBase : public FramelessWindow, public INotifyUI, public IMessageFilterUI {
 public:
  explicit WindowImplBase(const Skin& skin);
  ~WindowImplBase() override;

  // INotifyUI: runs the message map.
  void Notify(const Notification& msg) override;
  // IMessageFilterUI: nothing is consumed by default.
  bool PreMessage(const MSG& msg) override;

 protected:
  // The skin's folder name (kept for the layout of a skin on disk; the
  // archive's files lie at its root).
  virtual std::wstring GetSkinFolder() = 0;
  void OnFinalMessage(HWND hWnd) override;
  LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

  // Message map: notifications of type (from the control named, or any
  // control when name is empty) go to handler; the first match runs.
  void AddNotifyHandler(std::wstring type, std::wstring name, std::function<void(const Notification&)> handler);

 private:
  struct MapEntry {
    std::wstring type;
    std::wstring name;
    std::function<void(const Notification&)> handler;
  };
  std::vector<MapEntry> map_;
};

}  // namespace kit
