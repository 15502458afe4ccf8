// Entry point of the installer.
#include <windows.h>

#include <string>

#include "app/dll_safety.h"
#include "app/installer_texts.h"
#include "app/main_frame.h"
#include "kit/win/skin_archive.h"
#include "sys/log_file.h"
#include "sys/public_function.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  app::RestrictDllSearchToSystem();  // before anything can load a DLL
  g_logName = L"install";  // before any line is written
  if (!app::EnforceRedirectionTrust()) {
    CPublicFunction::WriteLog("[wWinMain] redirection trust policy not set, error " + std::to_string(::GetLastError()));
  }
  kit::SetResourceInstance(instance);
  if (FAILED(::CoInitialize(nullptr))) return 0;

  // Read once; the main window and every message box are built from it.
  const kit::Skin skin = kit::LoadSkin(instance);
  // The window deletes itself after its final message.
  auto* frame = new (std::nothrow) CMainFrame(skin);
  if (frame != nullptr) {
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
    if (frame->Create(nullptr, app::kWindowTitle, kStyle, WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT) != nullptr) {
      frame->CenterWindow();
      ::ShowWindow(frame->GetHWND(), SW_SHOW);
      kit::CWindowWnd::MessageLoop();
    }
    // A window that failed half-way may already have deleted the object:
    // it is left alone.
  }
  ::CoUninitialize();
  return 0;
}
