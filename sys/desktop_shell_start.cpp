#include "sys/desktop_shell_start.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "sys/handles.h"

namespace {

struct BstrTraits {
  using Type = BSTR;
  static Type None() { return nullptr; }
  static bool IsValid(Type value) { return value != nullptr; }
  static void Close(Type value) { ::SysFreeString(value); }
};
using UniqueBstr = sys::UniqueResource<BstrTraits>;

// A VARIANT that borrows a string owned elsewhere.
VARIANT TextVariant(const UniqueBstr& text) {
  VARIANT variant;
  ::VariantInit(&variant);
  variant.vt = VT_BSTR;
  // No VariantClear may be called on this copy: the UniqueBstr frees the string, and a second free
  // would corrupt the heap. The owner must outlive the variant.
  variant.bstrVal = text.get();
  return variant;
}

VARIANT IntegerVariant(LONG value) {
  VARIANT variant;
  ::VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = value;
  return variant;
}

// The desktop's folder view, whose Application is the shell of the explorer
// process that shows the desktop.
sys::ComPtr<IShellDispatch2> FindDesktopShell() {
  sys::ComPtr<IShellDispatch2> none;
  sys::ComPtr<IShellWindows> windows;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, __uuidof(IShellWindows),
                                windows.put_void()))) {
    return none;
  }
  VARIANT desktop = IntegerVariant(CSIDL_DESKTOP);
  VARIANT empty;
  ::VariantInit(&empty);
  long window = 0;
  sys::ComPtr<IDispatch> found;
  if (windows->FindWindowSW(&desktop, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, found.put()) != S_OK ||
      !found) {
    return none;
  }
  sys::ComPtr<IServiceProvider> services;
  sys::ComPtr<IShellBrowser> browser;
  sys::ComPtr<IShellView> view;
  sys::ComPtr<IDispatch> background;
  sys::ComPtr<IShellFolderViewDual> folderView;
  sys::ComPtr<IDispatch> application;
  sys::ComPtr<IShellDispatch2> shell;
  if (FAILED(found.As(services)) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, __uuidof(IShellBrowser), browser.put_void())) ||
      FAILED(browser->QueryActiveShellView(view.put())) ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, __uuidof(IDispatch), background.put_void())) ||
      FAILED(background.As(folderView)) || FAILED(folderView->get_Application(application.put())) ||
      FAILED(application.As(shell))) {
    return none;
  }
  return shell;
}

// The answer of a proxy whose process has ended.
bool ShellGone(HRESULT result) {
  return result == RPC_E_DISCONNECTED || result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
         result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) || result == CO_E_OBJNOTCONNECTED;
}

}  // namespace

DesktopShell::DesktopShell() = default;
DesktopShell::~DesktopShell() = default;

void DesktopShell::Find() {
  if (!looked_) Look();
}

void DesktopShell::Look() {
  looked_ = true;
  shell_ = FindDesktopShell();
}

DesktopShellResult DesktopShell::Run(const std::wstring& file, const std::wstring& parameters,
                                     const std::wstring& directory, const wchar_t* verb, int show) {
  const UniqueBstr fileText(::SysAllocString(file.c_str()));
  const UniqueBstr parameterText(::SysAllocString(parameters.c_str()));
  const UniqueBstr directoryText(::SysAllocString(directory.c_str()));
  const UniqueBstr verbText(::SysAllocString(verb));
  if (!fileText || !parameterText || !directoryText || !verbText) return DesktopShellResult::kRefused;
  // fresh: the shell is looked for in this request, not kept from before.
  for (bool fresh = !shell_;; fresh = true) {
    if (!shell_) Look();
    if (!shell_) return DesktopShellResult::kNoShell;
    const HRESULT result = shell_->ShellExecute(fileText.get(), TextVariant(parameterText), TextVariant(directoryText),
                                                TextVariant(verbText), IntegerVariant(show));
    if (SUCCEEDED(result)) return DesktopShellResult::kDone;
    if (fresh || !ShellGone(result)) return DesktopShellResult::kRefused;
    // The shell found earlier has ended: the one showing the desktop now.
    shell_.reset();
  }
}
