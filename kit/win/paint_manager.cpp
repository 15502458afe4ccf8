/*
 * Ties one window to its control tree: messages become layout, painting or router input, and
 * requests from the router and the controls come back as calls on the window. Controls and router
 * work in layout units, so points are converted on the way in and rectangles on the way out.
 * Layout is lazy: NeedUpdate marks it stale and invalidates, and UpdateLayout does the work before
 * a paint or a hit test. A change of fonts or scale drops measure_, which Measurer builds again.
 * Init comes first, as MessageHandler refuses messages without a window.
 */
#include "kit/win/paint_manager.h"

#include <windowsx.h>

#include <algorithm>

#include "kit/hit_test.h"
#include "kit/win/dpi.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/native_edit_window.h"

namespace kit {
namespace {

// The window property through which TranslateMessage finds a window's manager.
constexpr wchar_t kManagerProp[] = L"kit.PaintManager";

// The macros keep the sign: with the mouse captured, a point 5 pixels left of the client area is
// -5, where LOWORD would give 65531.
Point PointOf(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// A screen-compatible DC with the window's fonts, for measuring text outside
// of painting (layout, MeasureText).
class PaintManager::MeasureContext {
 public:
  MeasureContext(FontSet& fonts, PictureCache& pictures, const Scale& scale)
      : dc_(::CreateCompatibleDC(nullptr)), canvas_(dc_.get(), fonts, pictures, scale) {}
  GdiCanvas& canvas() { return canvas_; }

 private:
  // Must stay before canvas_, which is built on this DC and has to go before it.
  UniqueMemoryDc dc_;
  GdiCanvas canvas_;
};

unsigned PaintManager::KeyModifiers() const {
  unsigned m = 0;
  // Negative means the high bit is set, that is, the key is down; the low bit only tells the
  // toggle state.
  if (::GetKeyState(VK_SHIFT) < 0) m |= modifier::kShift;
  if (::GetKeyState(VK_CONTROL) < 0) m |= modifier::kControl;
  if (::GetKeyState(VK_MENU) < 0) m |= modifier::kAlt;
  return m;
}

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() {
  // A screen reader may still hold the accessible object, so it is cut off before the tree it
  // reports on goes.
  DisconnectAccessible();
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) {
    ::RemovePropW(hwnd_, kManagerProp);
    router_.StopAllTimers();
  }
  // Controls may call back into the host while they go.
  router_.Reset();
  // Released here by hand: in member order the router, declared after root_, would be destroyed
  // before the controls that may still call it.
  root_.reset();
  measure_.reset();
}

void PaintManager::Init(HWND hwnd) {
  hwnd_ = hwnd;
  scale_ = WindowScale(hwnd);
  fonts_.SetScale(scale_);
  measure_.reset();
  ::SetPropW(hwnd_, kManagerProp, reinterpret_cast<HANDLE>(this));
}

void PaintManager::SetSkin(SkinSource* skin) {
  skin_ = skin;
  pictures_.SetSkin(skin);
}

void PaintManager::ApplySettings(const WindowSettings& settings) {
  settings_ = settings;
  fonts_.SetFonts(settings.fonts, settings.default_font);
  measure_.reset();  // its DC holds fonts of the old set
  NeedUpdate();
}

void PaintManager::AttachDialog(std::unique_ptr<Control> root) {
  // The router and the accessible names refer to controls of the old tree, so both are cleared
  // before that tree is destroyed.
  router_.Reset();
  accessibleNames_.clear();
  root_ = std::move(root);
  if (root_) root_->SetHost(this, nullptr);
  NeedUpdate();
}

Control* PaintManager::FindControl(std::wstring_view name) const {
  return root_ && !name.empty() ? root_->FindByName(name) : nullptr;
}

Control* PaintManager::FindControl(Point pt) {
  UpdateLayout();
  return root_ ? root_->FindAt(pt) : nullptr;
}

void PaintManager::AddNotifier(INotifyUI* listener) {
  // A listener added twice is kept once, so it hears each notification once and one removal is
  // enough.
  if (std::find(notifiers_.begin(), notifiers_.end(), listener) == notifiers_.end()) notifiers_.push_back(listener);
}
void PaintManager::RemoveNotifier(INotifyUI* listener) { RemoveFrom(notifiers_, listener); }
void PaintManager::AddMessageFilter(IMessageFilterUI* filter) {
  if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
}
void PaintManager::RemoveMessageFilter(IMessageFilterUI* filter) { RemoveFrom(filters_, filter); }

bool PaintManager::TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return false;
  // Climbs from the message's window, so a key typed into an edit child reaches the manager of its
  // parent. The nearest manager decides; those further up are not asked.
  for (HWND w = msg->hwnd; w != nullptr; w = ::GetParent(w)) {
    auto* manager = static_cast<PaintManager*>(::GetPropW(w, kManagerProp));
    if (manager == nullptr) continue;
    // A copy, as a filter may add or remove filters while it runs. One removed during the pass is
    // still called in it.
    const auto filters = manager->filters_;
    for (IMessageFilterUI* filter : filters) {
      if (filter->PreMessage(*msg)) return true;
    }
    return manager->PreTranslateKey(*msg);
  }
  return false;
}

void PaintManager::UpdateLayout() {
  if (!needLayout_ || !root_ || hwnd_ == nullptr) return;
  // Cleared before SetPos, so that a NeedUpdate made during the layout is kept for the next pass.
  needLayout_ = false;
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  // A minimized window has an empty client area; the tree keeps its positions until the WM_SIZE of
  // the restore asks for layout again.
  if (client.right <= 0 || client.bottom <= 0) return;
  root_->SetPos(Rect{0, 0, scale_.UnitAt(client.right), scale_.UnitAt(client.bottom)});
}

bool PaintManager::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (hwnd_ == nullptr) return false;
  const bool handled = HandleMessage(message, wParam, lParam, result);
  // After the move has placed the tip's tool on the hovered control.
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && hwnd_ != nullptr)
    toolTip_.Relay(hwnd_, message, wParam, lParam);
  return handled;
}

bool PaintManager::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  // The number is registered at run time, so it cannot be a case label.
  if (message == DefaultActionMessage()) {
    OnDefaultAction(lParam);
    return true;
  }
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;  // everything is painted in WM_PAINT, from the off-screen bitmap
      return true;
    case WM_PAINT:
      Paint();
      return true;
    case WM_PRINTCLIENT: {
      // Pictures of the window (PrintWindow) get the off-screen bitmap too.
      UpdateLayout();
      if (!root_) return false;
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      // Draws the whole client area straight into the DC that the sender passes in wParam, with no
      // dirty rectangle.
      GdiCanvas canvas(reinterpret_cast<HDC>(wParam), fonts_, pictures_, scale_);
      root_->DoPaint(canvas, Rect{0, 0, scale_.UnitsCovering(client.right), scale_.UnitsCovering(client.bottom)});
      PaintFocusRing(canvas);
      return true;
    }
    case WM_SIZE:
      NeedUpdate();
      return false;
    case WM_MOUSEMOVE:
      OnMouseMove(scale_.UnitAt(PointOf(lParam)));
      return true;
    case WM_MOUSELEAVE:
      // Leave tracking ends with this message; the next move has to ask for it again.
      trackingLeave_ = false;
      router_.MouseLeave(CursorClientPoint());
      return true;
    case WM_LBUTTONDOWN:
      OnButtonDown(EventType::kButtonDown, scale_.UnitAt(PointOf(lParam)));
      return true;
    case WM_LBUTTONDBLCLK:
      OnButtonDown(EventType::kDoubleClick, scale_.UnitAt(PointOf(lParam)));
      return true;
    case WM_LBUTTONUP:
      router_.ButtonUp(EventType::kButtonUp, scale_.UnitAt(PointOf(lParam)));
      return true;
    case WM_RBUTTONUP:
      router_.ButtonUp(EventType::kContextMenu, scale_.UnitAt(PointOf(lParam)));
      // Passed on although the router has seen it, since default handling turns it into
      // WM_CONTEXTMENU.
      return false;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture; when it is this one, nothing was lost.
      if (reinterpret_cast<HWND>(lParam) != hwnd_) router_.CaptureLost(CursorClientPoint());
      return false;
    case WM_SETCURSOR:
      // Outside the client area the default handling picks the cursor, such as the sizing arrows
      // on the borders.
      if (LOWORD(lParam) != HTCLIENT) return false;
      if (OnSetCursor()) {
        result = TRUE;
        return true;
      }
      return false;
    case WM_MOUSEWHEEL:
      OnWheel(wParam, lParam);
      return true;
    case WM_KEYDOWN:
      return router_.Key(EventType::kKeyDown, static_cast<unsigned>(wParam));
    case WM_CHAR:
      return router_.Key(EventType::kChar, static_cast<unsigned>(wParam));
    case WM_TIMER:
      return router_.Timer(wParam);
    case WM_KILLFOCUS:
      if (router_.Capture() != nullptr) ReleaseCapture();
      return false;
    case WM_COMMAND:
      return NativeEditWindow::DispatchCommand(wParam, lParam);
    case WM_GETOBJECT: {
      bool handled = false;
      result = OnGetObject(wParam, lParam, handled);
      return handled;
    }
    case WM_DESTROY:
      // The manager may outlive its window, so this does not wait for the destructor.
      DisconnectAccessible();
      return false;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return true;
    default:
      return false;
  }
}

void PaintManager::Paint() {
  PAINTSTRUCT ps{};
  const HDC dc = ::BeginPaint(hwnd_, &ps);
  if (dc == nullptr) return;
  UpdateLayout();
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const Size size{client.right, client.bottom};
  // With no tree or no area nothing is drawn, but BeginPaint has still validated the update
  // region; otherwise WM_PAINT would keep coming.
  if (root_ && size.cx > 0 && size.cy > 0) {
    if (const HDC back = back_.Prepare(dc, size)) {
      const Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
      {
        // The layout units whose pixels cover the dirty pixels.
        const Rect units{scale_.UnitAt(dirty.left), scale_.UnitAt(dirty.top), scale_.UnitsCovering(dirty.right),
                         scale_.UnitsCovering(dirty.bottom)};
        // The inner block ends the canvas before its bitmap is copied to the window.
        GdiCanvas canvas(back, fonts_, pictures_, scale_);
        canvas.PushClip(units);
        // Covers what the bitmap held before, for places where no control draws.
        canvas.FillRect(units, 0xFFFFFFFF);
        root_->DoPaint(canvas, units);
        PaintFocusRing(canvas);
      }
      ::BitBlt(dc, dirty.left, dirty.top, dirty.Width(), dirty.Height(), back, dirty.left, dirty.top, SRCCOPY);
    }
  }
  ::EndPaint(hwnd_, &ps);
}

Point PaintManager::CursorClientPoint() const {
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(hwnd_, &pt);
  return scale_.UnitAt(Point{pt.x, pt.y});
}

void PaintManager::OnMouseMove(Point pt) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
    // Stays false when the call fails, so the next move tries again.
    trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
  }
  router_.MouseMove(pt);
}

void PaintManager::OnButtonDown(EventType type, Point pt) {
  ShowFocusCues(false);
  // Taking the focus from an edit child sends its EN_KILLFOCUS at once, so its listener hears that
  // editing ended before the click is routed.
  if (::GetFocus() != hwnd_) ::SetFocus(hwnd_);
  router_.ButtonDown(type, pt);
}

bool PaintManager::OnSetCursor() {
  Control* over = FindControl(CursorClientPoint());
  if (over == nullptr || !over->WantsSetCursor()) return false;
  // SetCursor sets this when the control's handler calls it; if it is still false afterwards, the
  // default handling chooses the cursor.
  cursorSet_ = false;
  Event event;
  event.type = EventType::kSetCursor;
  event.pt = CursorClientPoint();
  router_.Dispatch(over, event);
  return cursorSet_;
}

void PaintManager::OnWheel(WPARAM wParam, LPARAM lParam) {
  // The wheel message carries screen coordinates, unlike the client coordinates of the other mouse
  // messages handled here.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(hwnd_, &pt);
  router_.Wheel(scale_.UnitAt(Point{pt.x, pt.y}), GET_WHEEL_DELTA_WPARAM(wParam));
}

void PaintManager::OnDpiChanged(int dpi, const RECT* suggested) {
  scale_ = ScaleForDpi(dpi);
  fonts_.SetScale(scale_);
  measure_.reset();  // its canvas measures at the old scale
  toolTip_.Hide();
  NeedUpdate();
  // SetWindowPos can send WM_SIZE before it returns, so scale, fonts and the layout mark must be
  // up to date by now.
  if (suggested != nullptr) {
    ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT PaintManager::NonClientHitTest(LPARAM screenPoint) {
  POINT pt{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  ::ScreenToClient(hwnd_, &pt);
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const Point at{pt.x, pt.y};
  // The frame is tested in pixels, so sizebox and caption are scaled up, while FindControl takes
  // the same point in layout units.
  return NonClientHit(Rect{client.left, client.top, client.right, client.bottom}, scale_.ToPixels(settings_.sizebox),
                      scale_.ToPixels(settings_.caption), at, ::IsZoomed(hwnd_) != FALSE,
                      FindControl(scale_.UnitAt(at)));
}

void PaintManager::SendNotify(const Notification& n) {
  // The sender comes first; when it returns true, the listeners do not hear of the notification.
  if (n.sender != nullptr && n.sender->OnNotify(n)) return;
  // A copy, so that a listener may add or remove listeners from within Notify.
  const auto listeners = notifiers_;
  for (INotifyUI* listener : listeners) listener->Notify(n);
}

void PaintManager::Invalidate(const Rect& rect) {
  if (hwnd_ == nullptr) return;
  const Rect px = scale_.ToPixels(rect);
  const RECT rc{px.left, px.top, px.right, px.bottom};
  ::InvalidateRect(hwnd_, &rc, FALSE);
}

void PaintManager::NeedUpdate() {
  // Works before Init too: the mark waits until there is a window to lay out.
  needLayout_ = true;
  if (hwnd_ != nullptr) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void PaintManager::SetCapture(Control* control) { router_.SetCapture(control); }
void PaintManager::ReleaseCapture() { router_.ReleaseCapture(); }
void PaintManager::SetFocus(Control* control) { router_.SetFocus(control); }

void PaintManager::SetTimer(Control* control, std::uintptr_t id, unsigned interval_ms) {
  router_.SetTimer(control, id, interval_ms);
}
void PaintManager::KillTimer(Control* control, std::uintptr_t id) { router_.KillTimer(control, id); }

void PaintManager::GrabMouse() {
  if (hwnd_ != nullptr) ::SetCapture(hwnd_);
}

void PaintManager::FreeMouse() {
  // Frees only this window's own capture. The release sends WM_CAPTURECHANGED with no new owner,
  // so the router gets CaptureLost before this returns.
  if (hwnd_ != nullptr && ::GetCapture() == hwnd_) ::ReleaseCapture();
}

bool PaintManager::StartTimer(std::uintptr_t window_id, unsigned interval_ms) {
  // With no callback given, ticks arrive as WM_TIMER, and HandleMessage hands the id back to the
  // router.
  return hwnd_ != nullptr && ::SetTimer(hwnd_, window_id, interval_ms, nullptr) != 0;
}

void PaintManager::StopTimer(std::uintptr_t window_id) {
  if (hwnd_ != nullptr) ::KillTimer(hwnd_, window_id);
}

void PaintManager::ShowHoverTip(Control* control) {
  // A null control counts as an empty tip and hides the window, so control is not null where Show
  // uses it.
  const std::wstring tip = control != nullptr ? control->HoverText() : std::wstring();
  if (!tip.empty())
    toolTip_.Show(hwnd_, scale_.ToPixels(control->GetPos()), tip);
  else
    toolTip_.Hide();
}

void PaintManager::FocusMoving(Control* from, Control* to) {
  // Both places need painting: the old ring has to vanish and the new one to appear. Either
  // control may be null.
  InvalidateFocusRing(from);
  InvalidateFocusRing(to);
}

// The argument is not needed, as NotifyFocusEvent asks the router for the focus.
void PaintManager::FocusTaken(Control*) { NotifyFocusEvent(); }

void PaintManager::SetCursor(CursorKind kind) {
  // Kinds other than hand and I-beam get the arrow. These are shared system cursors, which are not
  // to be destroyed.
  const wchar_t* id = kind == CursorKind::kHand ? IDC_HAND : kind == CursorKind::kIBeam ? IDC_IBEAM : IDC_ARROW;
  ::SetCursor(::LoadCursorW(nullptr, id));
  cursorSet_ = true;
}

TextMeasurer& PaintManager::Measurer() {
  // Built on first use and again after a reset. Callers must not keep the reference across Init,
  // ApplySettings or a DPI change, which drop the context.
  if (!measure_) measure_ = std::make_unique<MeasureContext>(fonts_, pictures_, scale_);
  return measure_->canvas();
}

Size PaintManager::PictureSize(const std::wstring& file) {
  const DecodedPicture* picture = pictures_.Get(file);
  return picture != nullptr ? Size{picture->width, picture->height} : Size{};
}

std::unique_ptr<NativeEdit> PaintManager::CreateNativeEdit(NativeEditListener& listener) {
  if (hwnd_ == nullptr) return nullptr;
  // The edit keeps references to fonts_ and scale_, so it sees a new scale by itself but must not
  // outlive this manager.
  auto edit = std::make_unique<NativeEditWindow>(hwnd_, fonts_, listener, scale_);
  if (!edit->IsValid()) return nullptr;
  return edit;
}

void PaintManager::ReapControl(Control* control) {
  router_.Reap(control);
  for (auto it = accessibleNames_.begin(); it != accessibleNames_.end();) {
    // Drops the names of the control and of those it contains, since a later control could get the
    // same address. erase returns the next position, so the loop header does not advance.
    it = control->Contains(it->first) ? accessibleNames_.erase(it) : std::next(it);
  }
}

}  // namespace kit
