// The message box and its window base under Wine, driven from inside the
// modal loop by a thread timer: layout, a layout missing a control, WM_QUIT
// during the loop, Close after the window is gone, an owner on another
// thread, the round-corner region and the caption hit test.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "kit/win/skin_archive.h"
#include "msgbox/msgbox_wnd.h"
#include "msgbox/text_ex.h"
#include "sys/handles.h"
#include "tests/support/accessible_reader.h"

namespace {

// The test program's skin (the installer's with the test layouts), read once
// as the installer reads its own.
const kit::Skin& TestSkin() {
  static const kit::Skin skin = kit::LoadSkin(::GetModuleHandleW(nullptr));
  return skin;
}

// Runs action once, from inside whatever message loop runs next on this
// thread, after the box has had time to paint.
class OnceInLoop {
 public:
  explicit OnceInLoop(std::function<void()> action, UINT delayMs = 150) {
    Slot() = std::move(action);
    id_ = ::SetTimer(nullptr, 0, delayMs, &OnceInLoop::Tick);
  }
  ~OnceInLoop() { ::KillTimer(nullptr, id_); }
  OnceInLoop(const OnceInLoop&) = delete;
  OnceInLoop& operator=(const OnceInLoop&) = delete;

 private:
  // One pending action per thread: the worker-thread test runs its own.
  static std::function<void()>& Slot() {
    thread_local std::function<void()> action;
    return action;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    auto action = std::move(Slot());
    Slot() = nullptr;
    if (action) action();
  }
  UINT_PTR id_;
};

// A left click posted to a window at a client point, as the mouse gives it.
void PostClick(HWND hwnd, POINT pt) {
  ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  ::PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

POINT CentreOf(const kit::Control* control) {
  const kit::Rect& r = control->GetPos();
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// This thread's message box window, if one is up (other test programs may
// show boxes on the same display).
HWND FindOwnBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM out) {
        wchar_t cls[32] = {};
        ::GetClassNameW(w, cls, 32);
        if (std::wstring(cls) != L"MsgBoxWndClass") return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Lets the posted WM_CLOSE of a finished box run, so its object goes.
void DrainMessages() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) ::DispatchMessageW(&msg);
  }
}

class PlainOwner {
 public:
  PlainOwner() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MsgBoxTestOwner";
    ::RegisterClassW(&wc);
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 640, 480,
                              nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~PlainOwner() { ::DestroyWindow(hwnd_); }
  PlainOwner(const PlainOwner&) = delete;
  PlainOwner& operator=(const PlainOwner&) = delete;
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// What a test looks at while the box is up.
struct Seen {
  bool up = false;
  RECT window{};
  int bodyWidth = 0;
  bool bodyShown = false;
  bool cancelShown = false;
  int okPadLeft = -1;
  bool iconShown[4] = {};
  int mainHeight = 0;
  bool ownerEnabled = true;
};

class ProbeBox : public CMsgBoxWnd {
 public:
  ProbeBox() : CMsgBoxWnd(TestSkin()) {}
  // Records what shows, then clicks the named button.
  void ClickWhenUp(const wchar_t* button, Seen& seen, HWND owner = nullptr) {
    timer_ = std::make_unique<OnceInLoop>([this, button, &seen, owner] {
      seen.up = ::IsWindowVisible(hwnd_) != FALSE;
      ::GetWindowRect(hwnd_, &seen.window);
      kit::Control* body = pm_.FindControl(L"body");
      seen.bodyWidth = body->GetFixedWidth();
      seen.bodyShown = body->IsVisible();
      seen.cancelShown = pm_.FindControl(L"btn_cancel")->IsVisible();
      seen.okPadLeft = pm_.FindControl(L"btn_ok")->GetPadding().left;
      const wchar_t* icons[] = {L"icon_ok", L"icon_info", L"icon_warning", L"icon_error"};
      for (int i = 0; i < 4; ++i) seen.iconShown[i] = pm_.FindControl(icons[i])->IsShown();
      seen.mainHeight = pm_.FindControl(L"l_main")->GetFixedHeight();
      if (owner != nullptr) seen.ownerEnabled = ::IsWindowEnabled(owner) != FALSE;
      PostClick(hwnd_, CentreOf(pm_.FindControl(button)));
    });
  }
  void QuitWhenUp(int code) {
    timer_ = std::make_unique<OnceInLoop>([code] { ::PostQuitMessage(code); });
  }

 private:
  std::unique_ptr<OnceInLoop> timer_;
};

const wchar_t kOneLine[] = L"安装目录空间不足。";
const wchar_t kTitle[] = L"澜启股票 安装";

TEST(MsgBox, ResultOfEachButton) {
  const struct {
    int buttons;
    const wchar_t* click;
    int result;
  } cases[] = {
      {1, L"btn_ok", 0}, {1, L"btn_cancel", 1}, {1, L"btn_close", 1}, {0, L"btn_ok", 0},
      {0, L"btn_close", 1}, {2, L"btn_ok", 0}, {2, L"btn_cancel", 1}, {2, L"btn_close", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", click " << c.click);
    Seen seen;
    auto* box = new ProbeBox();
    box->ClickWhenUp(c.click, seen);
    EXPECT_EQ(box->ShowMessage(nullptr, kTitle, L"", kOneLine, c.buttons, 3), c.result);
    EXPECT_TRUE(seen.up);
    EXPECT_EQ(seen.cancelShown, c.buttons != 0);
    EXPECT_EQ(seen.okPadLeft, c.buttons == 0 ? 156 : 0);
    DrainMessages();
  }
}

TEST(MsgBox, SizesItselfToTheText) {
  const struct {
    int icon;
    const wchar_t* text;
    int bodyWidth;
    int shownIcon;  // index into icon_ok, icon_info, icon_warning, icon_error; -1 none
  } cases[] = {
      {3, kOneLine, 253, 2}, {1, kOneLine, 253, 0}, {2, kOneLine, 253, 1}, {4, kOneLine, 253, 3},
      {0, kOneLine, 288, -1}, {9, kOneLine, 253, -1}, {3, L"", 253, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "icon " << c.icon);
    Seen seen;
    auto* box = new ProbeBox();
    box->ClickWhenUp(L"btn_ok", seen);
    box->ShowMessage(nullptr, kTitle, L"", c.text, 1, c.icon);
    DrainMessages();
    EXPECT_EQ(seen.window.right - seen.window.left, 390);
    EXPECT_EQ(seen.window.bottom - seen.window.top, 160 + seen.mainHeight);
    EXPECT_GE(seen.mainHeight, 25);
    EXPECT_EQ(seen.bodyWidth, c.bodyWidth);
    EXPECT_EQ(seen.bodyShown, c.text[0] != L'\0');
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.iconShown[i], i == c.shownIcon) << "icon label " << i;
  }

  // A long text only makes the box taller; a subtitle adds its height and 15.
  Seen one, longText, subtitled;
  const std::wstring longBody(120, L'字');
  for (auto [seen, subtitle, text] : {std::make_tuple(&one, L"", std::wstring(kOneLine)),
                                      std::make_tuple(&longText, L"", longBody),
                                      std::make_tuple(&subtitled, L"副标题", std::wstring(kOneLine))}) {
    auto* box = new ProbeBox();
    box->ClickWhenUp(L"btn_ok", *seen);
    box->ShowMessage(nullptr, kTitle, subtitle, text, 1, 3);
    DrainMessages();
  }
  EXPECT_EQ(longText.window.right - longText.window.left, 390);
  EXPECT_GT(longText.mainHeight, one.mainHeight + 100);
  EXPECT_GT(subtitled.mainHeight, one.mainHeight + 15);
}

class NoOkBox : public CMsgBoxWnd {
 public:
  NoOkBox() : CMsgBoxWnd(TestSkin()) {}
  std::wstring GetSkinFile() const override { return L"test\\MsgWndNoOk.xml"; }
};

TEST(MsgBox, LayoutMissingANamedControlGivesThePresetAtOnce) {
  for (const auto& [buttons, preset] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{-3, 1}}) {
    auto* box = new NoOkBox();
    EXPECT_EQ(box->ShowMessage(nullptr, kTitle, L"", kOneLine, buttons, 3), preset);
    EXPECT_EQ(FindOwnBox(), nullptr) << "no box is left on the screen";
  }
}

TEST(MsgBox, QuitDuringTheLoopIsPostedAgain) {
  PlainOwner owner;
  auto* box = new ProbeBox();
  box->QuitWhenUp(7);
  EXPECT_EQ(box->ShowMessage(owner.get(), kTitle, L"", kOneLine, 1, 3), 1);
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(FindOwnBox(), nullptr) << "the box goes with its loop";
}

TEST(MsgBox, SystemCloseInsideTheLoopReturnsThePreset) {
  for (int buttons : {0, 1}) {
    auto* box = new ProbeBox();
    OnceInLoop altF4([] { ::PostMessageW(FindOwnBox(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    // The window and its object are gone when ShowMessage returns.
    EXPECT_EQ(box->ShowMessage(nullptr, kTitle, L"", kOneLine, buttons, 3), buttons);
    EXPECT_EQ(FindOwnBox(), nullptr);
  }
}

TEST(MsgBox, OwnerOnAnotherThreadIsDisabledWhileTheBoxIsUp) {
  PlainOwner owner;
  Seen seen;
  std::atomic<int> result{-1};
  std::atomic<bool> goneAtReturn{false};
  std::thread worker([&] {
    auto* box = new ProbeBox();
    box->ClickWhenUp(L"btn_ok", seen, owner.get());
    const int answer = box->ShowMessage(owner.get(), kTitle, L"", kOneLine, 1, 3);
    // The thread goes on working (the next fetch) without reading its
    // messages: the answered box must already be off the screen.
    goneAtReturn = FindOwnBox() == nullptr;
    result = answer;
  });
  // The owner's thread keeps running its messages meanwhile.
  while (result == -1) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
  worker.join();
  EXPECT_TRUE(seen.up);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(goneAtReturn);
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
}

// CWndBase with a small layout of its own.
class FrameWnd : public CWndBase {
 public:
  explicit FrameWnd(const wchar_t* layout) : CWndBase(TestSkin()), layout_(layout) {}
  LPCWSTR GetWindowTitle() const override { return L"frame"; }
  std::wstring GetSkinFile() const override { return layout_; }
  bool CloseRequested() const { return m_bCloseRequested; }

  // Destroys the window while the object is held, then asks to close it.
  bool CloseAfterWindowGone() {
    const Hold hold(this);
    const HWND hwnd = hwnd_;
    ::DestroyWindow(hwnd);
    Close(1);
    MSG msg{};
    return ::PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
  }

 protected:
  LPCWSTR GetWindowClassName() const override { return L"FrameWndClass"; }

 private:
  const wchar_t* layout_;
};

// A screen reader's view of the box through AccessibleObjectFromWindow, and
// keys posted as the keyboard gives them: Tab to Cancel, then Esc.
TEST(MsgBox, ScreenReaderSeesTheControlsAndTheKeysMoveTheFocus) {
  const sys::ScopedCoInit com;
  test::AccessibleReading first;
  test::AccessibleReading afterTab;
  RECT window{};
  sys::ComPtr<IAccessible> kept;
  std::unique_ptr<OnceInLoop> again;
  const OnceInLoop read([&] {
    const HWND box = FindOwnBox();
    ::GetWindowRect(box, &window);
    first = test::ReadAccessible(box);
    ::AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), kept.put_void());
    ::PostMessageW(box, WM_KEYDOWN, VK_TAB, 0);  // from OK on to the close button
    ::PostMessageW(box, WM_KEYDOWN, VK_TAB, 0);  // and to Cancel
    again = std::make_unique<OnceInLoop>([&afterTab, box] {
      afterTab = test::ReadAccessible(box);
      ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  });
  EXPECT_EQ(ShowMsgBox(nullptr, L"安装目录空间不足。", 1, TestSkin()), 1);

  ASSERT_TRUE(SUCCEEDED(first.hr));
  struct Expected {
    const wchar_t* role;
    const wchar_t* name;
    const wchar_t* states;
  } const expected[] = {
      {L"client", L"消息窗口", L"focused focusable"},
      {L"static text", L"澜启股票 安装", L""},
      {L"push button", L"关闭", L"focusable"},
      {L"graphic", L"询问", L""},  // the warning picture on a question
      {L"static text", L"安装目录空间不足。", L""},
      {L"push button", L"取消", L"focusable"},
      {L"push button", L"确定", L"focused focusable"},
  };
  ASSERT_EQ(first.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const test::AccessibleEntry& e = first.entries[i];
    SCOPED_TRACE(test::FormatEntry(e));
    EXPECT_EQ(e.role, expected[i].role);
    EXPECT_EQ(e.name, expected[i].name);
    EXPECT_EQ(e.states, expected[i].states);
    // On the screen, inside the box.
    EXPECT_GE(e.location.left, window.left);
    EXPECT_GE(e.location.top, window.top);
    EXPECT_LE(e.location.right, window.right);
    EXPECT_LE(e.location.bottom, window.bottom);
    EXPECT_LT(e.location.left, e.location.right);
  }
  ASSERT_EQ(afterTab.entries.size(), std::size(expected));
  EXPECT_EQ(afterTab.entries[5].states, L"focused focusable");
  EXPECT_EQ(afterTab.entries[6].states, L"focusable");

  // The reader may keep the object after the box is gone: it answers, but
  // touches nothing of the window.
  DrainMessages();
  ASSERT_EQ(FindOwnBox(), nullptr);
  ASSERT_TRUE(kept);
  long count = -1;
  EXPECT_EQ(kept->get_accChildCount(&count), RPC_E_DISCONNECTED);
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  EXPECT_EQ(kept->get_accName(self, &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(name, nullptr);
  long x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(kept->accLocation(&x, &y, &w, &h, self), RPC_E_DISCONNECTED);
}

// A reader's default action presses the button it names, after the call has
// returned; a text has none.
TEST(MsgBox, ScreenReaderDefaultActionPressesTheButton) {
  const sys::ScopedCoInit com;
  struct Seen {
    HRESULT textAction = S_OK;
    std::wstring actionName;
    HRESULT pressed = E_FAIL;
    bool openAfterTheCall = false;
  } seen;
  const OnceInLoop press([&seen] {
    const HWND box = FindOwnBox();
    const test::AccessibleReading reading = test::ReadAccessible(box);
    sys::ComPtr<IAccessible> acc;
    ::AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), acc.put_void());
    if (!acc) return;
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    for (const test::AccessibleEntry& e : reading.entries) {
      child.lVal = e.id;
      BSTR action = nullptr;
      if (e.role == L"static text" && e.id != CHILDID_SELF) seen.textAction = acc->get_accDefaultAction(child, &action);
      if (e.name != L"确定") continue;
      if (acc->get_accDefaultAction(child, &action) == S_OK) seen.actionName.assign(action, ::SysStringLen(action));
      ::SysFreeString(action);
      seen.pressed = acc->accDoDefaultAction(child);
      seen.openAfterTheCall = FindOwnBox() != nullptr;
      return;
    }
  });
  EXPECT_EQ(ShowMsgBox(nullptr, L"安装目录空间不足。", 1, TestSkin()), 0);  // OK, not the preset 1
  EXPECT_EQ(seen.textAction, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(seen.actionName, L"按下");
  EXPECT_EQ(seen.pressed, S_OK);
  EXPECT_TRUE(seen.openAfterTheCall);
}

TEST(WndBase, CloseOutsideTheLoopPostsWithoutEndingAnyLoop) {
  auto* wnd = new FrameWnd(L"test/Plain.xml");
  ASSERT_TRUE(wnd->Create(nullptr, 10, 10));
  const HWND hwnd = wnd->GetHWND();
  wnd->Close(5);
  EXPECT_FALSE(wnd->CloseRequested());
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  DrainMessages();  // the close destroys the window; its object goes with it
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WndBase, CloseAfterTheWindowIsGoneDoesNothing) {
  auto* wnd = new FrameWnd(L"test/Plain.xml");
  ASSERT_TRUE(wnd->Create(nullptr, 10, 10));
  EXPECT_FALSE(wnd->CloseAfterWindowGone());
}

TEST(WndBase, RoundCornerRegion) {
  auto* round = new FrameWnd(L"test/Frame.xml");
  ASSERT_TRUE(round->Create(nullptr, 20, 20));
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(round->GetHWND(), region), ERROR);
  RECT box{};
  ::GetRgnBox(region, &box);
  EXPECT_EQ(box.right - box.left, 300);
  EXPECT_EQ(box.bottom - box.top, 200);
  EXPECT_FALSE(::PtInRegion(region, 0, 0));
  EXPECT_FALSE(::PtInRegion(region, 299, 199));
  EXPECT_TRUE(::PtInRegion(region, 5, 5));
  EXPECT_TRUE(::PtInRegion(region, 150, 0));
  EXPECT_TRUE(::PtInRegion(region, 0, 100));
  ::DeleteObject(region);
  ::DestroyWindow(round->GetHWND());

  auto* plain = new FrameWnd(L"test/Plain.xml");
  ASSERT_TRUE(plain->Create(nullptr, 20, 20));
  HRGN none = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(plain->GetHWND(), none), ERROR) << "no roundcorner, no region";
  ::DeleteObject(none);
  ::DestroyWindow(plain->GetHWND());
}

TEST(WndBase, CaptionHitTest) {
  auto* wnd = new FrameWnd(L"test/Frame.xml");
  ASSERT_TRUE(wnd->Create(nullptr, 100, 100));
  const HWND hwnd = wnd->GetHWND();
  auto hit = [hwnd](int x, int y) {
    POINT pt{x, y};
    ::ClientToScreen(hwnd, &pt);
    return static_cast<int>(::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
  };
  const struct {
    int x, y, code;
    const char* what;
  } cases[] = {
      {1, 1, HTTOPLEFT, "top-left margin"},
      {150, 1, HTTOP, "top margin"},
      {298, 2, HTTOPRIGHT, "top-right margin"},
      {1, 100, HTLEFT, "left margin"},
      {298, 100, HTRIGHT, "right margin"},
      {1, 198, HTBOTTOMLEFT, "bottom-left margin"},
      {150, 198, HTBOTTOM, "bottom margin"},
      {298, 198, HTBOTTOMRIGHT, "bottom-right margin"},
      {50, 20, HTCAPTION, "label in the caption"},
      {120, 20, HTCLIENT, "button in the caption"},
      {160, 20, HTCLIENT, "option in the caption"},
      {210, 20, HTCLIENT, "edit in the caption"},
      {270, 20, HTCAPTION, "plain control in the caption"},
      {150, 100, HTCLIENT, "below the caption"},
  };
  for (const auto& c : cases) EXPECT_EQ(hit(c.x, c.y), c.code) << c.what;

  ::ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_EQ(hit(1, 1), HTCAPTION) << "a maximised window has no resize margins";
  RECT client{};
  ::GetClientRect(hwnd, &client);
  EXPECT_EQ(hit(client.right / 2, client.bottom - 1), HTCLIENT);
  ::DestroyWindow(hwnd);
}

}  // namespace

namespace {

// A window of the box's class with a formatted text of two links.
class LinksWnd : public CMsgBoxWnd {
 public:
  LinksWnd() : CMsgBoxWnd(TestSkin()) {}
  std::wstring GetSkinFile() const override { return L"test\\Links.xml"; }
};

TEST(TextEx, LinksOfFormattedText) {
  auto* wnd = new LinksWnd();
  ASSERT_TRUE(wnd->Create(nullptr, 100, 100));
  const HWND hwnd = wnd->GetHWND();
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  ::UpdateWindow(hwnd);  // the paint finds the links
  auto* text = dynamic_cast<CTextExUI*>(wnd->GetPaintManager().FindControl(L"text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetClass(), L"TextUI");
  EXPECT_EQ(text->GetInterface(L"Text"), text);
  EXPECT_EQ(text->GetInterface(L"text"), nullptr);
  ASSERT_EQ(text->GetLinkCount(), 2);
  EXPECT_EQ(text->GetLinkTarget(0), L"https://example.invalid/license");
  EXPECT_EQ(text->GetLinkTarget(1), L"");
  EXPECT_FALSE(text->GetLinkRect(0).IsEmpty());
  EXPECT_LE(text->GetLinkRect(0).right, text->GetLinkRect(1).left);
  EXPECT_TRUE(text->WantsSetCursor());

  std::vector<std::uintptr_t> links;
  text->OnNotify += [&links](const kit::Notification& n) {
    if (n.type == kit::notify::kLink) links.push_back(n.wparam);
    return true;
  };
  // Over the second link the cursor is the hand; a click raises "link" 1.
  const kit::Rect second = text->GetLinkRect(1);
  POINT at{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  POINT screen = at;
  ::ClientToScreen(hwnd, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
  PostClick(hwnd, at);
  // Outside the links nothing is raised.
  PostClick(hwnd, POINT{text->GetPos().right - 2, text->GetPos().bottom - 2});
  DrainMessages();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], 1u);

  // An empty text has no links.
  text->SetText(L"");
  ::UpdateWindow(hwnd);
  EXPECT_EQ(text->GetLinkCount(), 0);
  EXPECT_FALSE(text->WantsSetCursor());
  ::DestroyWindow(hwnd);
}

TEST(TextEx, MeasureTextWrapsAtTheFixedWidth) {
  auto* wnd = new LinksWnd();
  ASSERT_TRUE(wnd->Create(nullptr, 100, 100));
  auto* plain = dynamic_cast<CTextExUI*>(wnd->GetPaintManager().FindControl(L"plain"));
  ASSERT_NE(plain, nullptr);
  plain->SetText(L"字");
  const kit::Size one = plain->MeasureText();
  EXPECT_GT(one.cy, 10);
  EXPECT_LE(one.cx, 100);
  plain->SetText(std::wstring(30, L'字'));  // about 14 pixels each: several lines at 100
  const kit::Size many = plain->MeasureText();
  EXPECT_LE(many.cx, 100);
  EXPECT_GE(many.cy, 4 * one.cy);
  plain->SetText(L"");
  EXPECT_EQ(plain->MeasureText().cx, 0);
  ::DestroyWindow(wnd->GetHWND());
}

}  // namespace
