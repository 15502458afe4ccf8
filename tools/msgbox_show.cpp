// msgbox-show: shows the installer's message box from its arguments and
// prints which button closed it.
//   msgbox-show [--buttons N] [--icon N] [--subtitle TEXT] [--title TEXT]
//               [--owner] [--save FILE.png] TEXT
// Once the box is up it prints "window=l,t,r,b", "layout=w,h" (its size in
// layout units, which the display scale turns into the window's pixels) and,
// for each visible button, "NAME=x,y" (its centre in screen coordinates),
// then "ready"; at
// the end "result=N". --owner raises it over a window of its own (printed as
// "owner_enabled=0|1" while the box is up and after); --save writes a
// picture of the box.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "kit/win/skin_archive.h"
#include "kit/win/window_png.h"
#include "msgbox/msgbox_wnd.h"

namespace {

struct Options {
  int buttons = 1;
  int icon = 3;
  std::wstring title = L"澜启股票 安装";
  std::wstring subtitle;
  std::wstring text;
  bool owner = false;
  std::wstring save;
};

// The box as the tool sees it while the modal loop runs.
class ToolMsgBox : public CMsgBoxWnd {
 public:
  static ToolMsgBox* current;
  explicit ToolMsgBox(const kit::Skin& skin) : CMsgBoxWnd(skin) { current = this; }
  ~ToolMsgBox() override { current = nullptr; }
};
ToolMsgBox* ToolMsgBox::current = nullptr;

Options g_options;
HWND g_owner = nullptr;
int g_ticks = 0;

void PrintUtf8(const std::wstring& line) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), out.data(), n, nullptr, nullptr);
  std::printf("%s\n", out.c_str());
  std::fflush(stdout);
}

void PrintControl(ToolMsgBox* box, const wchar_t* name) {
  kit::Control* control = box->GetPaintManager().FindControl(name);
  if (control == nullptr || !control->IsShown()) return;
  const kit::Rect r = box->GetPaintManager().GetScale().ToPixels(control->GetPos());
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ClientToScreen(box->GetHWND(), &centre);
  PrintUtf8(std::wstring(name) + L"=" + std::to_wstring(centre.x) + L"," + std::to_wstring(centre.y));
}

// Runs inside the box's modal loop: reports the box once it has painted.
void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD) {
  ToolMsgBox* box = ToolMsgBox::current;
  if (box == nullptr || !::IsWindowVisible(box->GetHWND())) return;
  if (++g_ticks < 3) return;  // let the first paints finish
  ::KillTimer(nullptr, id);
  RECT rc{};
  ::GetWindowRect(box->GetHWND(), &rc);
  PrintUtf8(L"window=" + std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," +
            std::to_wstring(rc.right) + L"," + std::to_wstring(rc.bottom));
  if (const kit::Control* root = box->GetPaintManager().GetRoot()) {
    const kit::Rect& r = root->GetPos();
    PrintUtf8(L"layout=" + std::to_wstring(r.Width()) + L"," + std::to_wstring(r.Height()));
  }
  for (const wchar_t* name : {L"btn_ok", L"btn_cancel", L"btn_close", L"l_title"}) PrintControl(box, name);
  if (g_owner != nullptr) PrintUtf8(L"owner_enabled=" + std::to_wstring(::IsWindowEnabled(g_owner) ? 1 : 0));
  if (!g_options.save.empty())
    PrintUtf8(std::wstring(L"saved=") + (kit::SaveWindowPng(box->GetHWND(), g_options.save) ? L"1" : L"0"));
  PrintUtf8(L"ready");
}

bool Parse(int argc, wchar_t** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == L"--buttons" && hasValue) o.buttons = std::wcstol(argv[++i], nullptr, 10);
    else if (arg == L"--icon" && hasValue) o.icon = std::wcstol(argv[++i], nullptr, 10);
    else if (arg == L"--subtitle" && hasValue) o.subtitle = argv[++i];
    else if (arg == L"--title" && hasValue) o.title = argv[++i];
    else if (arg == L"--save" && hasValue) o.save = argv[++i];
    else if (arg == L"--owner") o.owner = true;
    else if (arg.rfind(L"--", 0) == 0) return false;
    else o.text = arg;
  }
  return true;
}

HWND CreateOwner() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MsgBoxShowOwner";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  ::RegisterClassW(&wc);
  return ::CreateWindowExW(0, wc.lpszClassName, L"msgbox-show owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                           700, 500, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (!Parse(argc, argv, g_options)) {
    std::fprintf(stderr,
                 "usage: msgbox-show [--buttons N] [--icon N] [--subtitle TEXT] [--title TEXT] [--owner] "
                 "[--save FILE.png] TEXT\n");
    return 2;
  }
  ::CoInitialize(nullptr);
  if (g_options.owner) g_owner = CreateOwner();
  ::SetTimer(nullptr, 0, 50, &OnTick);
  const kit::Skin skin = kit::LoadSkin(::GetModuleHandleW(nullptr));
  auto* box = new ToolMsgBox(skin);  // deletes itself after its window
  const int result =
      box->ShowMessage(g_owner, g_options.title, g_options.subtitle, g_options.text, g_options.buttons, g_options.icon);
  std::printf("result=%d\n", result);
  if (g_owner != nullptr) PrintUtf8(L"owner_enabled=" + std::to_wstring(::IsWindowEnabled(g_owner) ? 1 : 0));
  std::fflush(stdout);
  // The posted WM_CLOSE of a button still waits in the queue: let it run.
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  if (g_owner != nullptr) ::DestroyWindow(g_owner);
  ::CoUninitialize();
  return 0;
}
