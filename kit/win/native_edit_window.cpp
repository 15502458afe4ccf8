/*
 * Drives a system EDIT child window for the kit and turns its notifications into listener calls.
 * The constructor stores the object's address in a window property, and DispatchCommand reads it
 * back from the handle in WM_COMMAND, so the parent keeps no table of edits. The destructor
 * removes that property before it posts the close, so a late notification finds no object. Without
 * a window the setters do nothing and GetText is empty.
 */
#include "kit/win/native_edit_window.h"

#include "kit/win/gdi_handles.h"

namespace kit {
namespace {

// Property of our edit windows: the object that reports for them.
constexpr wchar_t kEditProp[] = L"kit.NativeEdit";

}  // namespace

NativeEditWindow::NativeEditWindow(HWND parent, FontSet& fonts, NativeEditListener& listener, const Scale& scale)
    : listener_(listener), fonts_(fonts), scale_(scale) {
  // Created hidden and with no size: SetBounds and SetVisible bring it on screen. On failure hwnd_
  // stays null, which IsValid reports.
  hwnd_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, parent,
                            nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  ::SetPropW(hwnd_, kEditProp, reinterpret_cast<HANDLE>(this));
  UpdateFont();
}

void NativeEditWindow::UpdateFont() {
  const HFONT font = fonts_.Get(-1);
  // SetBounds calls this each time, so an unchanged font must cost nothing.
  if (font == font_) return;
  font_ = font;
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  // The line height is measured on a scratch DC with the same font; if that fails, lineHeight_
  // keeps its former value.
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  if (dc) {
    // Declared after dc, so the old font is selected back before the DC is deleted.
    ScopedSelect select(dc.get(), font);
    TEXTMETRICW metrics{};
    if (::GetTextMetricsW(dc.get(), &metrics)) lineHeight_ = metrics.tmHeight;
  }
}

NativeEditWindow::~NativeEditWindow() {
  // Destroying the parent destroys its children, so the handle may be dead already.
  if (hwnd_ == nullptr || !::IsWindow(hwnd_)) return;
  ::RemovePropW(hwnd_, kEditProp);
  ::ShowWindow(hwnd_, SW_HIDE);
  // An edit child ends itself on WM_CLOSE; posting lets the message that
  // ended the editing return first.
  ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool NativeEditWindow::DispatchCommand(WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands carry no window, and other controls lack the property: both give
  // null and are left to the caller.
  auto* edit = from != nullptr ? static_cast<NativeEditWindow*>(::GetPropW(from, kEditProp)) : nullptr;
  if (edit == nullptr) return false;
  switch (HIWORD(wParam)) {
    case EN_CHANGE:
      if (!edit->settingText_) edit->listener_.OnNativeTextChanged(edit->GetText());
      return true;
    case EN_KILLFOCUS:
      edit->listener_.OnNativeKillFocus();  // may delete edit
      return true;
    default:
      return true;
  }
}

void NativeEditWindow::SetText(const std::wstring& text) {
  if (hwnd_ == nullptr) return;
  // The edit sends EN_CHANGE while its text is being set; the flag keeps the listener from hearing
  // the program's own change as typing.
  settingText_ = true;
  ::SetWindowTextW(hwnd_, text.c_str());
  settingText_ = false;
  ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
}

std::wstring NativeEditWindow::GetText() const {
  if (hwnd_ == nullptr) return {};
  const int length = ::GetWindowTextLengthW(hwnd_);
  // One more for the terminating null: for "abc" the length is 3, the buffer 4, and the text is
  // cut back to the 3 characters copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

void NativeEditWindow::SetBounds(const Rect& units) {
  if (hwnd_ == nullptr) return;
  UpdateFont();
  const Rect rect = scale_.ToPixels(units);
  // A single-line edit draws its text at its top: one line high and centred in
  // the field, the typed text stays where the painted text was.
  int top = rect.top;
  int height = rect.Height();
  // A field at top 10, 30 high, with a line of 16 gives top 17 and height 16. An unknown line
  // height or a lower field keeps the full rectangle.
  if (lineHeight_ > 0 && lineHeight_ < height) {
    top += (height - lineHeight_) / 2;
    height = lineHeight_;
  }
  ::SetWindowPos(hwnd_, nullptr, rect.left, top, rect.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeEditWindow::SetVisible(bool visible) {
  if (hwnd_ != nullptr) ::ShowWindow(hwnd_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void NativeEditWindow::SetEnabled(bool enabled) {
  if (hwnd_ != nullptr) ::EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void NativeEditWindow::SetReadOnly(bool read_only) {
  if (hwnd_ != nullptr) ::SendMessageW(hwnd_, EM_SETREADONLY, read_only ? TRUE : FALSE, 0);
}

void NativeEditWindow::SetMaxChars(int max_chars) {
  // Zero, also sent for a negative count, makes the edit use its own largest limit.
  if (hwnd_ != nullptr) ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(max_chars > 0 ? max_chars : 0), 0);
}

void NativeEditWindow::SetFocus() {
  if (hwnd_ != nullptr) ::SetFocus(hwnd_);
}

}  // namespace kit
