/*
 * Runs one system tool tip for a window that draws its own controls. Show creates the tip through
 * Ensure on first use, then moves its single tool to the given area and replaces the text. The
 * tool is added without subclassing, so the tip learns of the mouse only through Relay, and the
 * owner must pass its mouse messages there.
 */
#include "kit/win/tool_tip.h"

#include <commctrl.h>
#include <windowsx.h>

namespace kit {
namespace {

using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

TTTOOLINFOW ToolFor(HWND owner) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  // The window and this id together identify the tool, so each message about it has to carry the
  // same pair.
  tool.uId = 1;
  return tool;
}

}  // namespace

// Members are destroyed in reverse order, so the tip window goes before the library that
// implements it is released.
ToolTip::~ToolTip() { Hide(); }

bool ToolTip::Ensure(HWND owner) {
  // A different owner gets a new tip window, which replaces the old one; the loaded library is
  // kept.
  if (tip_ && owner == owner_) return true;
  if (!comctl_) {
    // Not a system-only library: never taken from the program's folder.
    comctl_.reset(::LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!comctl_) return false;
    const auto init = reinterpret_cast<InitCommonControlsExFn>(
        reinterpret_cast<void*>(::GetProcAddress(comctl_.get(), "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    if (init == nullptr || !init(&icc)) return false;
  }
  tip_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr));
  if (!tip_) return false;
  owner_ = owner;
  TTTOOLINFOW tool = ToolFor(owner);
  tool.lpszText = const_cast<wchar_t*>(L"");
  ::SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageW(tip_.get(), TTM_SETMAXTIPWIDTH, 0, 400);
  return true;
}

void ToolTip::Show(HWND owner, const Rect& area, const std::wstring& text) {
  if (text.empty()) return Hide();
  if (!Ensure(owner)) return;
  TTTOOLINFOW tool = ToolFor(owner);
  tool.rect = RECT{area.left, area.top, area.right, area.bottom};
  ::SendMessageW(tip_.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  text_ = text;
  // Points into the member copy, so the text does not depend on the caller's string after the
  // call.
  tool.lpszText = text_.data();
  ::SendMessageW(tip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageW(tip_.get(), TTM_ACTIVATE, TRUE, 0);
}

void ToolTip::Relay(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!tip_ || owner != owner_) return;
  MSG msg{};
  msg.hwnd = owner;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(::GetMessageTime());
  const DWORD pos = ::GetMessagePos();
  // GetMessagePos gives screen coordinates; the signed macros keep them right on monitors left of
  // or above the primary one, where they are negative.
  msg.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  ::SendMessageW(tip_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void ToolTip::Hide() {
  // Only deactivates the tip; the window stays for the next Show.
  if (!tip_) return;
  ::SendMessageW(tip_.get(), TTM_ACTIVATE, FALSE, 0);
  text_.clear();
}

}  // namespace kit
