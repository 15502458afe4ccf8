// CMsgBoxWnd: the installer's one message box. Sizes itself to its text and
// runs modally over its owner; the result says which button closed it.
#pragma once

#include <string>

#include "kit/notification.h"
#include "kit/skin.h"
#include "msgbox/wnd_base.h"

// The box's window class: how a window finds the boxes it owns.
inline constexpr wchar_t kMsgBoxClassName[] = L"MsgBoxWndClass";

class CMsgBoxWnd : public CWndBase {
 public:
  explicit CMsgBoxWnd(const kit::Skin& skin) : CWndBase(skin) {}

  LPCWSTR GetWindowTitle() const override { return L"消息窗口"; }
  std::wstring GetSkinFile() const override { return L"msgbox\\MsgWnd.xml"; }
  UINT GetStyle() const override;
  UINT GetExStyle() const override { return 0; }

  // Lays out and runs the box; buttons 0: OK alone, otherwise Cancel and OK;
  // icon 0 none, 1 ok, 2 info, 3 warning, 4 error. 0 for OK, 1 for Cancel
  // and close; a box closed otherwise returns the preset of its buttons.
  virtual int ShowMessage(HWND owner, const std::wstring& title, const std::wstring& subtitle,
                          const std::wstring& text, int buttons, int icon);
  virtual bool OnBtnClose(const kit::Notification& msg);
  virtual bool OnBtnOk(const kit::Notification& msg);
  virtual bool OnBtnCancel(const kit::Notification& msg);

 protected:
  LPCWSTR GetWindowClassName() const override { return kMsgBoxClassName; }
  // The layout's "TextEx" elements, through customcb.
  std::unique_ptr<kit::Control> CreateControl(std::wstring_view class_name) override;

 private:
  int m_nResult = 1;
};

// The one way the installer asks or tells the user: title "澜启股票 安装",
// no subtitle, the warning icon, built from skin (which must outlive the
// box). 0 for OK, 1 for Cancel or close.
int ShowMsgBox(HWND owner, const std::wstring& text, int buttons, const kit::Skin& skin);
