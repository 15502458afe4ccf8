// A WindowImplBase window from a test layout under Wine: its size, shadow,
// round corners, message map, the native edit behind an Edit control, and a
// picture of it in the build folder.
#include "kit/win/window_impl_base.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/control.h"
#include "kit/win/gdi_handles.h"
#include "kit/win/skin_archive.h"
#include "kit/win/window_png.h"

namespace kit {
namespace {

// A control of the window's own, made by its builder callback: it records
// the events it gets.
class Recorder : public Control {
 public:
  std::vector<Event> events;
  void DoEvent(const Event& event) override { events.push_back(event); }
};

class TestWindow : public WindowImplBase {
 public:
  std::unique_ptr<Control> CreateControl(std::wstring_view class_name) override {
    if (class_name == L"Recorder") return std::make_unique<Recorder>();
    return nullptr;
  }

  std::vector<std::wstring> seen;  // "type name" of each notification the map passed on

  explicit TestWindow(const Skin& skin) : WindowImplBase(skin) {
    for (const wchar_t* type : {L"click", L"textchanged", L"killfocus"}) {
      AddNotifyHandler(type, L"", [this](const Notification& n) {
        seen.push_back(n.type + L" " + (n.sender != nullptr ? n.sender->GetName() : L"?"));
      });
    }
  }

 protected:
  LPCWSTR GetWindowClassName() const override { return L"KitTestWindow"; }
  std::wstring GetSkinFolder() override { return L"skin\\install"; }
  std::wstring GetSkinFile() const override { return L"test/Window.xml"; }
};

void Pump(int ms) {
  const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  while (static_cast<int>(end - ::GetTickCount()) > 0) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(5);
  }
}

void Click(HWND hwnd, const Control* control) {
  const Rect& r = control->GetPos();
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
  ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
  Pump(100);
}

class WindowImplBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = window_.Create(nullptr, L"kit test", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           0, 200, 150, 0, 0);
    ASSERT_NE(hwnd_, nullptr);
    Pump(300);
  }
  void TearDown() override {
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    Pump(50);
  }
  Control* Find(const wchar_t* name) { return window_.GetPaintManager().FindControl(name); }

  const Skin skin_ = LoadSkin(::GetModuleHandleW(nullptr));
  TestWindow window_{skin_};
  HWND hwnd_ = nullptr;
};

TEST_F(WindowImplBaseTest, TakesTheLayoutsSizeShapeAndShadow) {
  RECT rc{};
  ::GetWindowRect(hwnd_, &rc);
  EXPECT_EQ(rc.right - rc.left, 400);
  EXPECT_EQ(rc.bottom - rc.top, 260);
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  EXPECT_EQ(client.right, 400) << "no frame: the whole window is client area";
  EXPECT_EQ(::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CAPTION, 0);

  const kit::UniqueRegion owned(::CreateRectRgn(0, 0, 0, 0));
  const HRGN region = owned.get();
  EXPECT_NE(::GetWindowRgn(hwnd_, region), ERROR);
  EXPECT_FALSE(::PtInRegion(region, 0, 0));
  EXPECT_TRUE(::PtInRegion(region, 200, 130));

  // The shadow: four layered strips, 4 pixels around the window, none over it.
  auto strips = [] {
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM out) {
          wchar_t cls[32] = {};
          ::GetClassNameW(w, cls, 32);
          if (std::wstring(cls) == L"kit.ShadowWindow") reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  };
  auto bounds = [&](RECT& all) {
    all = RECT{};
    for (HWND strip : strips()) {
      RECT r{};
      ::GetWindowRect(strip, &r);
      ::UnionRect(&all, &all, &r);
      RECT overlap{};
      EXPECT_FALSE(::IntersectRect(&overlap, &r, &rc)) << "a strip covers the window";
      EXPECT_TRUE(::GetWindowLongPtrW(strip, GWL_EXSTYLE) & WS_EX_LAYERED);
    }
  };
  ASSERT_EQ(strips().size(), 4u);
  RECT all{};
  bounds(all);
  EXPECT_EQ(all.left, rc.left - 4);
  EXPECT_EQ(all.top, rc.top - 4);
  EXPECT_EQ(all.right, rc.right + 4);
  EXPECT_EQ(all.bottom, rc.bottom + 4);

  // It follows the window.
  ::SetWindowPos(hwnd_, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump(50);
  ::GetWindowRect(hwnd_, &rc);
  bounds(all);
  EXPECT_EQ(all.left, 296);
  EXPECT_EQ(all.top, 246);
  ::ShowWindow(hwnd_, SW_HIDE);
  Pump(50);
  for (HWND strip : strips()) EXPECT_FALSE(::IsWindowVisible(strip));
}

// Moved to a display of 150 %: the window takes the rectangle Windows
// proposes and draws, hits and casts its shadow at the new scale, while the
// layout keeps its units.
TEST_F(WindowImplBaseTest, MovesToADisplayOfAnotherScale) {
  PaintManager& pm = window_.GetPaintManager();
  const Rect goUnits = Find(L"go")->GetPos();
  RECT rc{};
  ::GetWindowRect(hwnd_, &rc);
  RECT suggested{rc.left, rc.top, rc.left + 600, rc.top + 390};
  ::SendMessageW(hwnd_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  Pump(100);
  EXPECT_EQ(pm.GetScale().Percent(), 150);
  ::GetWindowRect(hwnd_, &rc);
  EXPECT_EQ(rc.right - rc.left, 600);
  EXPECT_EQ(rc.bottom - rc.top, 390);
  pm.UpdateLayout();
  EXPECT_EQ(pm.GetRoot()->GetPos(), (Rect{0, 0, 400, 260}));
  EXPECT_EQ(Find(L"go")->GetPos(), goUnits);

  // The caption is 40 units: 60 pixels. Over the title label it drags, below it the window is client area.
  auto hit = [&](int x, int y) {
    return ::SendMessageW(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y));
  };
  EXPECT_EQ(hit(45, 55), HTCAPTION);
  EXPECT_EQ(hit(45, 65), HTCLIENT);

  // The round corners (6 units) and the shadow (4 units) grow with the window.
  const kit::UniqueRegion owned(::CreateRectRgn(0, 0, 0, 0));
  const HRGN region = owned.get();
  EXPECT_NE(::GetWindowRgn(hwnd_, region), ERROR);
  // The corner's cut-off pixels: a 9 x 9 corner cuts 5 of them, the 6 x 6 one of 100 % only 3.
  int cut = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) cut += !::PtInRegion(region, x, y);
  EXPECT_GT(cut, 3) << "the corner keeps its 100 % size";
  EXPECT_TRUE(::PtInRegion(region, 599 - 4, 389 - 4));
  RECT all{};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM out) {
        wchar_t cls[32] = {};
        ::GetClassNameW(w, cls, 32);
        RECT r{};
        if (std::wstring(cls) == L"kit.ShadowWindow" && ::GetWindowRect(w, &r))
          ::UnionRect(reinterpret_cast<RECT*>(out), reinterpret_cast<RECT*>(out), &r);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  EXPECT_EQ(all.left, rc.left - 6);
  EXPECT_EQ(all.bottom, rc.bottom + 6);

  // The edit opened now types in the font of the new scale: 14 units, 21 pixels.
  const Rect path = pm.GetScale().ToPixels(Find(L"path")->GetPos());
  const LPARAM inPath = MAKELPARAM((path.left + path.right) / 2, (path.top + path.bottom) / 2);
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, inPath);
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, inPath);
  Pump(100);
  const HWND edit = ::GetFocus();
  ASSERT_NE(edit, hwnd_);
  LOGFONTW font{};
  ASSERT_NE(::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof(font), &font), 0);
  EXPECT_EQ(font.lfHeight, -21);
  RECT shown{};
  ::GetWindowRect(edit, &shown);
  ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&shown), 2);
  EXPECT_GE(shown.left, path.left);
  EXPECT_LE(shown.right, path.right);

  // A click on the button's pixels reaches the button.
  const Rect go = pm.GetScale().ToPixels(goUnits);
  const LPARAM at = MAKELPARAM((go.left + go.right) / 2, (go.top + go.bottom) / 2);
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, 0, at);
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, at);
  Pump(100);
  ASSERT_FALSE(window_.seen.empty());
  EXPECT_EQ(window_.seen.back(), L"click go");

  const char* dir = std::getenv("LANQI_BINARY_DIR");
  ASSERT_NE(dir, nullptr);
  const std::string picture = std::string("Z:") + dir + "/tests/kit/win/kit_window_150.png";
  EXPECT_TRUE(SaveWindowPng(hwnd_, std::wstring(picture.begin(), picture.end())));
}

TEST_F(WindowImplBaseTest, PaintsWithoutErasing) {
  EXPECT_EQ(::SendMessageW(hwnd_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(::GetDC(hwnd_)), 0), 1);
}

TEST_F(WindowImplBaseTest, MessageMapPassesClicks) {
  Click(hwnd_, Find(L"go"));
  Click(hwnd_, Find(L"agree"));
  ASSERT_EQ(window_.seen.size(), 2u);
  EXPECT_EQ(window_.seen[0], L"click go");
  EXPECT_EQ(window_.seen[1], L"click agree");
}

TEST_F(WindowImplBaseTest, EditTypesInARealEditWindow) {
  Control* path = Find(L"path");
  Click(hwnd_, path);
  const HWND edit = ::GetFocus();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit, hwnd_);
  wchar_t cls[16] = {};
  ::GetClassNameW(edit, cls, 16);
  EXPECT_STREQ(cls, L"Edit");
  EXPECT_EQ(::GetParent(edit), hwnd_);
  // One text line high and centred in the field, where the painted text sits.
  RECT shown{};
  ::GetWindowRect(edit, &shown);
  ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&shown), 2);
  const Rect field = path->GetPos();
  EXPECT_LT(shown.bottom - shown.top, field.Height());
  EXPECT_LE(std::abs((shown.top - field.top) - (field.bottom - shown.bottom)), 1);

  // Typing at the end of the text, as the keyboard would.
  for (wchar_t c : std::wstring(L"\\新版")) ::SendMessageW(edit, WM_CHAR, c, 1);
  Pump(50);
  // Leaving the edit for the button ends the editing.
  Click(hwnd_, Find(L"go"));
  EXPECT_EQ(path->GetText(), L"C:\\Program Files\\lanqi\\新版");
  int changes = 0;
  for (const auto& s : window_.seen) changes += s == L"textchanged path";
  EXPECT_EQ(changes, 3);
  ASSERT_GE(window_.seen.size(), 2u);
  EXPECT_NE(std::find(window_.seen.begin(), window_.seen.end(), L"killfocus path"), window_.seen.end());
  EXPECT_EQ(window_.seen.back(), L"click go");
}

TEST_F(WindowImplBaseTest, TimersReachTheirControl) {
  auto* recorder = dynamic_cast<Recorder*>(Find(L"recorder"));
  ASSERT_NE(recorder, nullptr) << "made by the window's builder callback";
  auto timerEvents = [recorder](std::uintptr_t id) {
    int n = 0;
    for (const Event& e : recorder->events) n += e.type == EventType::kTimer && e.timer_id == id;
    return n;
  };
  ControlHost& host = window_.GetPaintManager();
  host.SetTimer(recorder, 7, 20);
  host.SetTimer(recorder, 8, 20);
  Pump(150);
  EXPECT_GE(timerEvents(7), 2);
  EXPECT_GE(timerEvents(8), 2);
  host.KillTimer(recorder, 7);
  recorder->events.clear();
  Pump(100);
  EXPECT_EQ(timerEvents(7), 0);
  EXPECT_GE(timerEvents(8), 1);
  // A control leaving the window takes its timers with it.
  host.ReapControl(recorder);
  recorder->events.clear();
  Pump(100);
  EXPECT_EQ(timerEvents(8), 0);
}

TEST_F(WindowImplBaseTest, ToolTipOfTheHoveredControl) {
  const Rect& go = Find(L"go")->GetPos();
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM((go.left + go.right) / 2, (go.top + go.bottom) / 2));
  Pump(50);
  const HWND tip = window_.GetPaintManager().GetToolTipWindow();
  ASSERT_NE(tip, nullptr);
  wchar_t text[64] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = hwnd_;
  tool.uId = 1;
  tool.lpszText = text;
  ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, L"开始安装到所选目录");
  ::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(tool.rect.left, go.left);
  EXPECT_EQ(tool.rect.bottom, go.bottom);
}

// A window that deletes itself after its final message, as the installer's
// does: its paint manager and tool tip go while the window is destroyed.
class SelfDeletingWindow : public TestWindow {
 public:
  SelfDeletingWindow(const Skin& skin, bool* gone) : TestWindow(skin), gone_(gone) {}

 protected:
  void OnFinalMessage(HWND hwnd) override {
    TestWindow::OnFinalMessage(hwnd);
    *gone_ = true;
    delete this;
  }

 private:
  bool* gone_;
};

TEST(ToolTipTeardown, ClosingAfterAHoverReturnsIntoLiveCode) {
  bool gone = false;
  const Skin skin = LoadSkin(::GetModuleHandleW(nullptr));
  auto* window = new SelfDeletingWindow(skin, &gone);
  const HWND hwnd = window->Create(nullptr, L"kit test", WS_POPUP | WS_VISIBLE, 0, 200, 150, 0, 0);
  ASSERT_NE(hwnd, nullptr);
  Pump(200);
  Control* go = window->GetPaintManager().FindControl(L"go");
  ASSERT_NE(go, nullptr);
  const Rect r = go->GetPos();
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ClientToScreen(hwnd, &at);
  ::SetCursorPos(at.x, at.y);
  Pump(1500);
  const HWND tip = window->GetPaintManager().GetToolTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(::IsWindowVisible(tip)) << "shown after resting on the button";
  // Closed from inside one of its own messages, as by Alt+F4 or a button;
  // the tip held the only reference to the common controls.
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
  Pump(100);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(::GetModuleHandleW(L"comctl32.dll"), nullptr);
  ::SetCursorPos(0, 0);
}

TEST_F(WindowImplBaseTest, Picture) {
  Click(hwnd_, Find(L"agree"));
  ::SetCursorPos(0, 0);
  Pump(100);
  const char* dir = std::getenv("LANQI_BINARY_DIR");
  ASSERT_NE(dir, nullptr);
  std::string path = std::string("Z:") + dir + "/tests/kit/win/kit_window.png";
  EXPECT_TRUE(SaveWindowPng(hwnd_, std::wstring(path.begin(), path.end())));
}

}  // namespace
}  // namespace kit
