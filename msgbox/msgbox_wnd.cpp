/*
 * Runs a modal message box sized to its text. ShowMessage creates the window, finds its controls,
 * passes their sizes to LayOutMsgBox, applies the answer and only then connects the buttons and
 * enters the modal loop. The click handlers leave the outcome in m_nResult and ask the window to
 * close; ShowMessage returns that value once ShowModal is back. If the layout lacks a needed
 * control, the box is not run and the preset result is returned.
 */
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

std::unique_ptr<kit::Control> CMsgBoxWnd::CreateControl(std::wstring_view class_name) {
  return customcb().CreateControl(class_name);
}

int CMsgBoxWnd::ShowMessage(HWND owner, const std::wstring& title, const std::wstring& subtitle,
                            const std::wstring& text, int buttons, int icon) {
  // The system close command destroys the window inside the modal loop; the
  // object must stay readable until the result is returned.
  const Hold hold(this);
  Create(owner, 0, 0);
  // Set before the controls are checked, so that the early return below already has its value: 0
  // when buttons is 0, otherwise 1.
  m_nResult = msgbox::PresetResult(buttons);

  kit::Control* btnClose = pm_.FindControl(L"btn_close");
  kit::Control* btnOk = pm_.FindControl(L"btn_ok");
  kit::Control* btnCancel = pm_.FindControl(L"btn_cancel");
  kit::Control* root = pm_.GetRoot();
  kit::Control* titleMain = pm_.FindControl(L"title_main");
  // The cast gives null for a missing control and also for one of another class, so both make the
  // layout incomplete. It relies on CreateControl above having built these elements as CTextExUI.
  auto* titleSub = dynamic_cast<CTextExUI*>(pm_.FindControl(L"title_sub"));
  auto* body = dynamic_cast<CTextExUI*>(pm_.FindControl(L"body"));
  kit::Control* iconContainer = pm_.FindControl(L"icon_container");
  // The order must follow MsgBoxIcon from kOk to kError, because the enum value picks the entry
  // further down.
  kit::Control* icons[] = {pm_.FindControl(L"icon_ok"), pm_.FindControl(L"icon_info"),
                           pm_.FindControl(L"icon_warning"), pm_.FindControl(L"icon_error")};
  kit::Control* lMain = pm_.FindControl(L"l_main");
  kit::Control* lBody = pm_.FindControl(L"l_body");
  kit::Control* lTitle = pm_.FindControl(L"l_title");
  kit::Control* lBtn = pm_.FindControl(L"l_btn");
  bool complete = btnClose && btnOk && btnCancel && root && titleMain && titleSub && body && iconContainer &&
                  lMain && lBody && lTitle && lBtn;
  for (kit::Control* c : icons) complete = complete && c != nullptr;
  if (!complete) {
    // Nothing to run: take the unusable window down rather than leave it on screen.
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    return m_nResult;
  }

  if (!title.empty()) titleMain->SetText(title);

  // Every default of MsgBoxMetrics is replaced by the loaded layout's value. This has to come
  // before the setters below, which overwrite some of the same sizes, such as the body's fixed
  // height.
  msgbox::MsgBoxMetrics metrics;
  metrics.windowWidth = pm_.Settings().size.cx;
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
  // Ignores the width it is given: MeasureText wraps at the fixed width title_sub already has.
  content.subtitleHeight = [&](int) {
    titleSub->SetVisible(true);
    titleSub->SetText(subtitle);
    return titleSub->MeasureText().cy;
  };
  // MeasureText reads the control's own width and text, so both are set first. Showing and filling
  // the body is a side effect of measuring it; with an empty text this is not called and neither
  // happens.
  content.bodyHeight = [&](int width) {
    body->SetFixedWidth(width);
    body->SetVisible(true);
    body->SetText(text);
    return body->MeasureText().cy;
  };
  const msgbox::MsgBoxLayout layout = msgbox::LayOutMsgBox(metrics, content);

  if (layout.subtitleShown) titleSub->SetFixedHeight(layout.subtitleHeight);
  // Needed for a box without text, where bodyHeight has not run and the width is still the
  // layout's.
  body->SetFixedWidth(layout.bodyWidth);
  if (layout.iconContainerShown) {
    iconContainer->SetVisible(true);
    // kNone is 0 and has no entry, but it leaves iconContainerShown false and does not get here.
    // kWarning, 3, picks icons[2].
    kit::Control* shown = icons[static_cast<int>(layout.icon) - 1];
    shown->SetVisible(true);
    pm_.SetAccessibleName(shown, msgbox::IconMeaning(layout.icon, layout.cancelShown));
  }
  if (layout.bodyShown) body->SetFixedHeight(layout.bodyHeight);
  lBody->SetFixedHeight(layout.bodyRowHeight);
  lMain->SetFixedHeight(layout.mainHeight);
  // okPadLeft is computed only for a box without Cancel and is -1 otherwise, so it may be applied
  // only in this branch.
  if (!layout.cancelShown) {
    btnCancel->SetVisible(false);
    btnOk->SetPadding(kit::Rect{layout.okPadLeft, 0, 0, 0});
  }

  btnClose->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnClose);
  btnOk->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnOk);
  btnCancel->OnNotify += kit::MakeDelegate(this, &CMsgBoxWnd::OnBtnCancel);

  // Keyboard: the focus starts on OK, so Enter is OK; Esc is the close button.
  pm_.SetDefaultButton(btnOk);
  pm_.SetCancelButton(btnClose);
  pm_.SetFocus(btnOk);
  pm_.SetAccessibleName(btnOk, kAccNameOk);
  pm_.SetAccessibleName(btnCancel, kAccNameCancel);
  pm_.SetAccessibleName(btnClose, kAccNameClose);

  // The size must be final before CenterWindow, which works from the window's current rectangle.
  ResizeLayout(kit::Size{layout.windowWidth, layout.windowHeight});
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
  // Only a click decides the box; other notifications change neither the result nor the window.
  if (msg.type != kit::notify::kClick) return false;
  m_nResult = 1;
  Close(1);
  return true;
}

bool CMsgBoxWnd::OnBtnOk(const kit::Notification& msg) {
  if (msg.type != kit::notify::kClick) return false;
  // The answer travels in m_nResult, not in Close, whose argument is 1 for OK as well.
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

int ShowMsgBox(HWND owner, const std::wstring& text, int buttons, const kit::Skin& skin) {
  auto* box = new CMsgBoxWnd(skin);  // deletes itself after its window (see CWndBase)
  // The box may have deleted itself by the time this call returns, so the result is passed
  // straight on and box is not used again.
  return box->ShowMessage(owner, kMsgBoxTitle, std::wstring(), text, buttons, kWarningIcon);
}
