/*
 * Shows text in two ways: painted by the control itself, or through a native edit window laid over
 * it while editing. A focus event leads to BeginEdit, which creates the window on first use and
 * loads it; losing focus, disabling and hiding all end in EndEdit. Text travels both ways, and
 * each direction compares before writing, so an echo stops at once. editing_ says whether the
 * window is up, while native_ outlives an edit, so the setters forward to it whenever it exists.
 */
#include "kit/edit.h"

#include "kit/attributes.h"
#include "kit/text_style.h"

namespace kit {
namespace {

constexpr unsigned kVkReturn = 0x0D;

}  // namespace

Edit::Edit() { text_style_ = text_style::kVCenter | text_style::kSingleLine; }

Edit::~Edit() = default;

Control* Edit::GetInterface(std::wstring_view name) {
  return name == L"Edit" ? this : CLabelUI::GetInterface(name);
}

bool Edit::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (pictures_.SetAttribute(name, value)) {
    Invalidate();
    return true;
  }
  if (name == L"readonly") {
    const auto on = attr::ParseBool(value);
    if (!on) return false;
    SetReadOnly(*on);
    return true;
  }
  if (name == L"maxchar") {
    const auto n = attr::ParseInt(value);
    // A negative or unreadable number is refused and the old limit stays; 0 is accepted.
    if (!n || *n < 0) return false;
    SetMaxChars(*n);
    return true;
  }
  return CLabelUI::SetAttribute(name, value);
}

void Edit::DoEvent(const Event& event) {
  if (event.IsMouse() && !IsMouseEnabled()) {
    CLabelUI::DoEvent(event);
    return;
  }
  if (TrackHot(event)) return;
  ControlHost* host = GetHost();
  switch (event.type) {
    case EventType::kButtonDown:
    case EventType::kDoubleClick:
      // A click only asks the host for the focus; editing starts when kSetFocus comes back.
      if (IsEnabled() && host != nullptr) host->SetFocus(this);
      return;
    case EventType::kSetCursor:
      if (host != nullptr) host->SetCursor(IsEnabled() ? CursorKind::kIBeam : CursorKind::kArrow);
      return;
    case EventType::kSetFocus:
      CLabelUI::DoEvent(event);
      if (IsEnabled()) BeginEdit();
      return;
    case EventType::kKillFocus:
      CLabelUI::DoEvent(event);
      EndEdit();
      return;
    case EventType::kKeyDown:
      if (event.key == kVkReturn && IsEnabled()) {
        Notify(notify::kReturn);
        return;
      }
      CLabelUI::DoEvent(event);
      return;
    default:
      CLabelUI::DoEvent(event);
      return;
  }
}

void Edit::BeginEdit() {
  if (editing_ || GetHost() == nullptr) return;
  // Made once and reused by later edits. If the host returns null, editing_ stays false and the
  // control goes on painting its own text.
  if (!native_) native_ = GetHost()->CreateNativeEdit(*this);
  if (!native_) return;
  editing_ = true;
  native_->SetReadOnly(read_only_);
  native_->SetMaxChars(max_chars_);
  // Sized before the text goes in: a window still 0 wide scrolls the text so
  // that only its end shows, and keeps it scrolled when it grows.
  native_->SetBounds(EditRect());
  native_->SetText(GetText());
  native_->SetVisible(true);
  native_->SetFocus();
  Invalidate();
}

void Edit::EndEdit() {
  if (!editing_) return;
  // Cleared before the window is hidden: if hiding makes it report a lost focus, the nested
  // EndEdit returns at the guard and killfocus is raised once.
  editing_ = false;
  // The edit window stays (hidden): this may run inside its own focus handler.
  if (native_) native_->SetVisible(false);
  // Editing can also end through SetEnabled or SetVisible, without a kKillFocus event, so the flag
  // is dropped here.
  SetStateFlag(state::kFocused, false);
  Invalidate();
  Notify(notify::kKillFocus);
}

void Edit::OnNativeTextChanged(const std::wstring& text) {
  if (text == GetText()) return;
  // The base version, not Edit::SetText: the window already holds this text and needs no write
  // back.
  CLabelUI::SetText(text);
  Notify(notify::kTextChanged);
}

void Edit::OnNativeKillFocus() {
  EndEdit();
  // If the focus has already moved to another control, it is left there.
  if (GetHost() != nullptr && GetHost()->GetFocus() == this) GetHost()->SetFocus(nullptr);
}

void Edit::SetPos(const Rect& rect) {
  CLabelUI::SetPos(rect);
  // editing_ is set only after native_ exists, so no null check is needed.
  if (editing_) native_->SetBounds(EditRect());
}

void Edit::SetText(const std::wstring& text) {
  // Stored first, so a change report caused by the write below matches GetText and raises no
  // textchanged.
  CLabelUI::SetText(text);
  if (native_ && native_->GetText() != text) native_->SetText(text);
}

void Edit::SetEnabled(bool enabled) {
  if (!enabled) EndEdit();
  CLabelUI::SetEnabled(enabled);
  if (native_) native_->SetEnabled(enabled);
}

void Edit::SetVisible(bool visible) {
  if (!visible) EndEdit();
  CLabelUI::SetVisible(visible);
}

void Edit::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  if (native_) native_->SetReadOnly(read_only);
}

void Edit::SetMaxChars(int max_chars) {
  max_chars_ = max_chars;
  if (native_) native_->SetMaxChars(max_chars);
}

void Edit::PaintStatusImage(Canvas& canvas) {
  // The edit window's presence counts as focus.
  DrawPicture(canvas, pictures_.For(editing_ ? (GetState() | state::kFocused) : GetState()));
}

void Edit::PaintText(Canvas& canvas) {
  if (!editing_) CLabelUI::PaintText(canvas);  // the edit window shows it otherwise
}

}  // namespace kit
