#include "msgbox/msgbox_wnd.h"

#include "kit/delegate.h"
#include "msgbox/customcb.h"
#include "msgbox/msgbox_layout.h"
#include "msgbox/text_ex.h"

namespace {

constexpr wchar_t kMsgBoxTitle[] = L"澜启股票 安装";
constexpr int kWarningIcon = 3;
// What screen readers hear for the buttons that say it only in their picture.
constexpr wchar_t kAccNameOk[] = L"确定";
constexpr wchar_t kAccNameCancel[] = L"取消";
constexpr wchar_t kAccNameClose[] = L"关闭";

}  // namespace

UINT CMsgBoxWnd::GetStyle() const { return CWndBase::GetStyle() & ~static_cast<UINT>(WS_MINIMIZEBOX); }

LRESULT CMsgBoxWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  customcb callback;
  BuildContent(&callback);
  InitWindow();
  handled = TRUE;
  return 0;
}

int CMsgBoxWnd::ShowMessage(HWND owner, const std::wstring& title, const std::wstring& subtitle,
                            const std::wstring& text, int buttons, int icon) {
  // The system close command destroys the window inside the modal loop; the
  // object must stay readable until the result is returned.
  const Hold hold(this);
  Create(owner, 0, 0);
  m_nResult = msgbox::PresetResult(buttons);

  kit::Control* btnClose = m_pm.FindControl(L"btn_close");
  kit::Control* btnOk = m_pm.FindControl(L"btn_ok");
  kit::Control* btnCancel = m_pm.FindControl(L"btn_cancel");
  kit::Control* root = m_pm.GetRoot();
  kit::Control* titleMain = m_pm.FindControl(L"title_main");
  auto* titleSub = dynamic_cast<CTextExUI*>(m_pm.FindControl(L"title_sub"));
  auto* body = dynamic_cast<CTextExUI*>(m_pm.FindControl(L"body"));
  kit::Control* iconContainer = m_pm.FindControl(L"icon_container");
  kit::Control* icons[] = {m_pm.FindControl(L"icon_ok"), m_pm.FindControl(L"icon_info"),
                           m_pm.FindControl(L"icon_warning"), m_pm.FindControl(L"icon_error")};
  kit::Control* lMain = m_pm.FindControl(L"l_main");
  kit::Control* lBody = m_pm.FindControl(L"l_body");
  kit::Control* lTitle = m_pm.FindControl(L"l_title");
  kit::Control* lBtn = m_pm.FindControl(L"l_btn");
  bool complete = btnClose && btnOk && btnCancel && root && titleMain && titleSub && body && iconContainer &&
                  lMain && lBody && lTitle && lBtn;
  for (kit::Control* c : icons) complete = complete && c != nullptr;
  if (!complete) {
    // Nothing to run: take the unusable window down rather than leave it on screen.
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    return m_nResult;
  }

  if (!title.empty()) titleMain->SetText(title);

  msgbox::MsgBoxMetrics metrics;
  metrics.windowWidth = m_pm.Settings().size.cx;
  metrics.rootBorder = root->GetBorderSize();
  metrics.titleHeight = lTitle->GetFixedHeight();
  metrics.mainPadTop = lMain->GetPadding().top;
  metrics.mainPadBottom = lMain->GetPadding().bottom;
  metrics.buttonRowHeight = lBtn->GetFixedHeight();
  metrics.buttonRowPadBottom = lBtn->GetPadding().bottom;
  metrics.bodyRowWidth = lBody->GetFixedWidth();
  metrics.iconWidth = iconContainer->GetFixedWidth();
  metrics.iconHeight = iconContainer->GetFixedHeight();
  metrics.iconPadRight = iconContainer->GetPadding().right;
  metrics.bodyPadTop = body->GetPadding().top;
  metrics.bodyLayoutHeight = body->GetFixedHeight();
  metrics.subtitlePadTop = titleSub->GetPadding().top;
  metrics.subtitlePadBottom = titleSub->GetPadding().bottom;
  metrics.okWidth = btnOk->GetFixedWidth();

  msgbox::MsgBoxContent content;
  content.buttons = buttons;
  content.icon = icon;
  content.hasSubtitle = !subtitle.empty();
  content.hasText = !text.empty();
  content.subtitleHeight = [&](int) {
    titleSub->SetVisible(true);
    titleSub->SetText(subtitle);
    return titleSub->MeasureText().cy;
  };
  content.bodyHeight = [&](int width) {
    body->SetFixedWidth(width);
    body->SetVisible(true);
    body->SetText(text);
    return body->MeasureText().cy;
  };
  const msgbox::MsgBoxLayout layout = msgbox::LayOutMsgBox(metrics, content);

  if (layout.subtitleShown) titleSub->SetFixedHeight(layout.subtitleHeight);
  body->SetFixedWidth(layout.bodyWidth);
  if (layout.iconContainerShown) {
    iconContainer->SetVisible(true);
    kit::Control* shown = icons[static_cast<int>(layout.icon) - 1];
    shown->SetVisible(true);
    m_pm.SetAccessibleName(shown, msgbox::IconMeaning(layout.icon, layout.cancelShown));
  }
  if (layout.bodyShown) body->SetFixedHeight(layout.bodyHeight);
  lBody->SetFixedHeight(layout.bodyRowHeight);
  lMain->SetFixedHeight(layout.mainHeight);
  if (!layout.cancelShown) {
    btnCancel->SetVisible(false);
    btnOk->SetPadding(kit::Rect{layout.okPadLeft, 0, 0, 0});
  }

  btnClose->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnClose);
  btnOk->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnOk);
  btnCancel->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnCancel);

  // Keyboard: the focus starts on OK, so Enter is OK; Esc is the close button.
  m_pm.SetDefaultButton(btnOk);
  m_pm.SetCancelButton(btnClose);
  m_pm.SetFocus(btnOk);
  m_pm.SetAccessibleName(btnOk, kAccNameOk);
  m_pm.SetAccessibleName(btnCancel, kAccNameCancel);
  m_pm.SetAccessibleName(btnClose, kAccNameClose);

  // Worked out in layout units; the window is that at its display's scale.
  const kit::Size size = m_pm.GetScale().ToPixels(kit::Size{layout.windowWidth, layout.windowHeight});
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  ShowModal();

  if (owner != nullptr) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::PostMessageW(owner, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
  }
  return m_nResult;
}

bool CMsgBoxWnd::OnBtnClose(const kit::Notification& msg) {
  if (msg.type != kit::notify::kClick) return false;
  m_nResult = 1;
  Close(1);
  return true;
}

bool CMsgBoxWnd::OnBtnOk(const kit::Notification& msg) {
  if (msg.type != kit::notify::kClick) return false;
  m_nResult = 0;
  Close(1);
  return true;
}

bool CMsgBoxWnd::OnBtnCancel(const kit::Notification& msg) {
  if (msg.type != kit::notify::kClick) return false;
  m_nResult = 1;
  Close(1);
  return true;
}

int ShowMsgBox(HWND owner, const std::wstring& text, int buttons) {
  auto* box = new CMsgBoxWnd();  // deletes itself after its window (see CWndBase)
  return box->ShowMessage(owner, kMsgBoxTitle, std::wstring(), text, buttons, kWarningIcon);
}
