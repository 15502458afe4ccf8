// The window's answer to screen readers: an IAccessible for the client area
// (WM_GETOBJECT, OBJID_CLIENT) whose children are simple elements, one per
// entry of kit::AccessibleChildren, numbered from 1 in tree order.
//
// Screen readers may keep the object after the window is gone: the window
// disconnects it on WM_DESTROY, and from then on every call fails with
// RPC_E_DISCONNECTED without touching the window or its controls.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <vector>

#include "kit/accessibility.h"
#include "sys/handles.h"

namespace kit {

// What the object reads; the paint manager implements it.
class AccessibleSource {
 public:
  virtual ~AccessibleSource() = default;
  virtual std::vector<AccessibleItem> AccessibleItems() = 0;
  // Client coordinates (layout units) to screen pixels.
  virtual RECT ToScreen(const Rect& rect) = 0;
  // Presses the button or toggles the option, later: the reader's call
  // returns before any handler (or message box) runs.
  virtual void DoDefaultAction(Control* control) = 0;
};

class WindowAccessible final : public IAccessible {
 public:
  // Holds one reference for the caller.
  static WindowAccessible* Create(HWND hwnd, AccessibleSource& source);

  // The answer to WM_GETOBJECT for OBJID_CLIENT; 0 when oleacc is missing.
  LRESULT Answer(WPARAM wParam);
  // The window is going: nothing of it may be touched from now on.
  void Disconnect();

  // IUnknown.
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch: no type information; clients call the IAccessible methods.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // IAccessible.
  STDMETHODIMP get_accParent(IDispatch** parent) override;
  STDMETHODIMP get_accChildCount(long* count) override;
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** dispatch) override;
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override;
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override;
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override;
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override;
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override;
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  STDMETHODIMP get_accFocus(VARIANT* child) override;
  STDMETHODIMP get_accSelection(VARIANT* children) override;
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override;
  STDMETHODIMP accSelect(long flags, VARIANT child) override;
  STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
  STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override;
  STDMETHODIMP accHitTest(long x, long y, VARIANT* child) override;
  STDMETHODIMP accDoDefaultAction(VARIANT child) override;
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override;
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override;

 private:
  WindowAccessible(HWND hwnd, AccessibleSource& source);
  ~WindowAccessible() = default;

  // The window itself (item null) or one of its children, for one call.
  struct Target {
    std::vector<AccessibleItem> items;
    const AccessibleItem* item = nullptr;
  };
  // S_OK with target filled for a child id (1-based; CHILDID_SELF for the
  // window); RPC_E_DISCONNECTED once the window is gone; E_INVALIDARG for an
  // id that names nothing.
  HRESULT Resolve(const VARIANT& child, Target& target);

  std::atomic<ULONG> refs_{1};
  HWND hwnd_;
  AccessibleSource* source_;
  // oleacc is no KnownDLL: taken from the system directory, at run time.
  sys::UniqueModule oleacc_;
  decltype(&::LresultFromObject) lresultFromObject_ = nullptr;
  decltype(&::AccessibleObjectFromWindow) objectFromWindow_ = nullptr;
};

}  // namespace kit
