/*
 * Lets MSAA clients read the window and its items through one COM object. Answer hands the object
 * out; clients then call it with child ids, which Resolve turns into an item or the window itself.
 * No item list is kept between calls: source_ is asked anew, so an id is only a position in the
 * list of that moment. Disconnect clears source_, and the methods that use the window test it
 * first, directly or through Resolve. The reference count alone decides when the object is
 * deleted, so it can outlive the window.
 */
#include "kit/win/accessible.h"

#include <new>
#include <string>

namespace kit {
namespace {

// The switch has no default, which lets a compiler warn about a role left out; such a value is
// reported as a client area.
long RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kPushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kCheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::kStaticText: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::kEditableText: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::kProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    case AccessibleRole::kLink: return ROLE_SYSTEM_LINK;
    case AccessibleRole::kDocument: return ROLE_SYSTEM_DOCUMENT;
    case AccessibleRole::kGraphic: return ROLE_SYSTEM_GRAPHIC;
  }
  return ROLE_SYSTEM_CLIENT;
}

long StateOf(unsigned states) {
  long out = 0;
  if (states & accessible_state::kFocused) out |= STATE_SYSTEM_FOCUSED;
  if (states & accessible_state::kUnavailable) out |= STATE_SYSTEM_UNAVAILABLE;
  if (states & accessible_state::kChecked) out |= STATE_SYSTEM_CHECKED;
  // Hidden items carry both bits, so a client that tests only one of them still skips the item.
  if (states & accessible_state::kInvisible) out |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if (states & accessible_state::kFocusable) out |= STATE_SYSTEM_FOCUSABLE;
  if (states & accessible_state::kReadOnly) out |= STATE_SYSTEM_READONLY;
  return out;
}

// Overwrites v without freeing it, so v must not own a string or an interface.
void SetI4(VARIANT* v, long value) {
  ::VariantInit(v);
  v->vt = VT_I4;
  v->lVal = value;
}

// S_FALSE and no text for an empty one, as MSAA clients expect.
HRESULT TextOut(const std::wstring& text, BSTR* out) {
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Null when the module did not load or lacks the export; callers have to test before they call.
template <typename Fn>
Fn Proc(HMODULE module, const char* name) {
  return module != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

// Returns null instead of throwing when memory runs out.
WindowAccessible* WindowAccessible::Create(HWND hwnd, AccessibleSource& source) {
  return new (std::nothrow) WindowAccessible(hwnd, source);
}

WindowAccessible::WindowAccessible(HWND hwnd, AccessibleSource& source)
    : hwnd_(hwnd),
      source_(&source),
      oleacc_(::LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  // Either pointer may stay null: Answer then returns 0 and get_accParent S_FALSE. Both are valid
  // only while oleacc_ keeps the module loaded.
  lresultFromObject_ = Proc<decltype(lresultFromObject_)>(oleacc_.get(), "LresultFromObject");
  objectFromWindow_ = Proc<decltype(objectFromWindow_)>(oleacc_.get(), "AccessibleObjectFromWindow");
}

LRESULT WindowAccessible::Answer(WPARAM wParam) {
  if (source_ == nullptr || lresultFromObject_ == nullptr) return 0;
  return lresultFromObject_(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(this));
}

// Drops no reference: the one from Create still has to be released.
void WindowAccessible::Disconnect() {
  hwnd_ = nullptr;
  source_ = nullptr;
}

// item points into target.items, so it is good only as long as that target lives and its list is
// unchanged.
HRESULT WindowAccessible::Resolve(const VARIANT& child, Target& target) {
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  if (child.vt != VT_I4) return E_INVALIDARG;
  // Leaves item null, which callers read as the window itself, and spares fetching the list.
  if (child.lVal == CHILDID_SELF) return S_OK;
  target.items = source_->AccessibleItems();
  // With 3 items, ids 1 to 3 become indices 0 to 2, while 0 was taken as the window above and 4 or
  // -1 is refused.
  if (child.lVal < 1 || static_cast<std::size_t>(child.lVal) > target.items.size()) return E_INVALIDARG;
  target.item = &target.items[static_cast<std::size_t>(child.lVal) - 1];
  return S_OK;
}

STDMETHODIMP WindowAccessible::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  // One pointer serves all three, as IAccessible derives from IDispatch and that from IUnknown.
  // Asking for IUnknown therefore gives the same address each time, which COM requires for
  // comparing objects.
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) WindowAccessible::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) WindowAccessible::Release() {
  // The count is taken from the decrement itself: refs_ may be changed by another thread right
  // after, and is gone once the object is deleted.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP WindowAccessible::GetTypeInfoCount(UINT* count) {
  // Zero announces that there is no type information, in line with the E_NOTIMPL of the next three
  // methods.
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}
STDMETHODIMP WindowAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP WindowAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP WindowAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

STDMETHODIMP WindowAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  if (objectFromWindow_ == nullptr) return S_FALSE;
  // The system's object for the window frame is the client area's parent.
  return objectFromWindow_(hwnd_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                           reinterpret_cast<void**>(parent));
}

// Counts the whole list, entries marked invisible included, so that the ids from 1 to the count
// match what Resolve accepts for the same list.
STDMETHODIMP WindowAccessible::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  *count = static_cast<long>(source_->AccessibleItems().size());
  return S_OK;
}

STDMETHODIMP WindowAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
  if (dispatch == nullptr) return E_POINTER;
  *dispatch = nullptr;
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  // Null here means CHILDID_SELF, which is not a child and so gets E_INVALIDARG.
  const AccessibleItem* item = target.item;
  // The children are simple elements: the parent answers for them.
  return item != nullptr ? S_FALSE : E_INVALIDARG;
}

STDMETHODIMP WindowAccessible::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  const AccessibleItem* item = target.item;
  if (item != nullptr) return TextOut(item->name, name);
  // The window's name is its title. The buffer has one place more than the length for the
  // terminator, and the resize cuts it to what was really copied: "Setup" has length 5, a buffer
  // of 6 and ends at 5. An empty title ends as S_FALSE with no text.
  const int length = ::GetWindowTextLengthW(hwnd_);
  std::wstring title(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  title.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd_, title.data(), length + 1)));
  return TextOut(title, name);
}

STDMETHODIMP WindowAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  const AccessibleItem* item = target.item;
  // The window itself has a name but no value.
  if (item == nullptr) return DISP_E_MEMBERNOTFOUND;
  if (item->role == AccessibleRole::kEditableText || item->role == AccessibleRole::kDocument) {
    // An empty edit still has a value: the empty text.
    *value = ::SysAllocStringLen(item->value.data(), static_cast<UINT>(item->value.size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  // For the other roles an empty value means that the item has none, so the property is reported
  // as absent.
  if (item->value.empty()) return DISP_E_MEMBERNOTFOUND;
  return TextOut(item->value, value);
}

STDMETHODIMP WindowAccessible::get_accDescription(VARIANT, BSTR* description) {
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  // A fixed answer, but a disconnected object has to say so first. The child id is not looked at;
  // the same holds for the help, shortcut, selection and navigation methods.
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  ::VariantInit(role);
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  const AccessibleItem* item = target.item;
  // ROLE_SYSTEM_CLIENT fits the window, as the object stands for its client area.
  SetI4(role, item != nullptr ? RoleOf(item->role) : ROLE_SYSTEM_CLIENT);
  return S_OK;
}

STDMETHODIMP WindowAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  ::VariantInit(state);
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  const AccessibleItem* item = target.item;
  if (item != nullptr) {
    SetI4(state, StateOf(item->states));
    return S_OK;
  }
  // The window's state is asked from Windows at each call, whereas an item's state comes with the
  // list.
  long self = STATE_SYSTEM_FOCUSABLE;
  if (!::IsWindowVisible(hwnd_)) self |= STATE_SYSTEM_INVISIBLE;
  if (!::IsWindowEnabled(hwnd_)) self |= STATE_SYSTEM_UNAVAILABLE;
  // Focus in a child window, such as a native edit, counts as the window's own. GetFocus only
  // knows the calling thread's windows, so this has to run on the thread that owns hwnd_.
  if (::GetFocus() == hwnd_ || ::IsChild(hwnd_, ::GetFocus())) self |= STATE_SYSTEM_FOCUSED;
  SetI4(state, self);
  return S_OK;
}

STDMETHODIMP WindowAccessible::get_accHelp(VARIANT, BSTR* help) {
  if (help == nullptr) return E_POINTER;
  *help = nullptr;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file == nullptr) return E_POINTER;
  *file = nullptr;
  // Unlike file, topic may be null.
  if (topic != nullptr) *topic = 0;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  if (shortcut == nullptr) return E_POINTER;
  *shortcut = nullptr;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::get_accFocus(VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  ::VariantInit(child);
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  const HWND focus = ::GetFocus();
  if (focus != hwnd_ && !::IsChild(hwnd_, focus)) return S_FALSE;  // VT_EMPTY: not ours
  const std::vector<AccessibleItem> items = source_->AccessibleItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first entry marked as focused wins.
    if (items[i].states & accessible_state::kFocused) {
      SetI4(child, static_cast<long>(i + 1));
      return S_OK;
    }
  }
  // The focus is in this window but on no listed item, so the window names itself.
  SetI4(child, CHILDID_SELF);
  return S_OK;
}

STDMETHODIMP WindowAccessible::get_accSelection(VARIANT* children) {
  if (children == nullptr) return E_POINTER;
  ::VariantInit(children);
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) return E_POINTER;
  *action = nullptr;
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  if (target.item == nullptr) return DISP_E_MEMBERNOTFOUND;
  // An item without an action lacks the property. accDoDefaultAction makes the same test, so the
  // two agree on which items can be pressed.
  const std::wstring name = DefaultActionOf(*target.item);
  return name.empty() ? DISP_E_MEMBERNOTFOUND : TextOut(name, action);
}

STDMETHODIMP WindowAccessible::accSelect(long, VARIANT) {
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = *top = *width = *height = 0;
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  const AccessibleItem* item = target.item;
  // An item's place is converted by the source. The window's client rectangle is mapped as two
  // corner points, with null for the screen. Corners (100, 50) and (300, 200) give left 100, top
  // 50, width 200 and height 150.
  RECT rc{};
  if (item != nullptr) {
    rc = source_->ToScreen(item->location);
  } else {
    ::GetClientRect(hwnd_, &rc);
    ::MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  }
  *left = rc.left;
  *top = rc.top;
  *width = rc.right - rc.left;
  *height = rc.bottom - rc.top;
  return S_OK;
}

STDMETHODIMP WindowAccessible::accNavigate(long, VARIANT, VARIANT* end) {
  if (end == nullptr) return E_POINTER;
  ::VariantInit(end);
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP WindowAccessible::accHitTest(long x, long y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  ::VariantInit(child);
  if (source_ == nullptr) return RPC_E_DISCONNECTED;
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  ::MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const POINT at{x, y};
  // Outside the client area the answer stays VT_EMPTY. PtInRect leaves out the right and bottom
  // edges, so neighbouring rectangles do not both claim a point.
  if (!::PtInRect(&client, at)) return S_FALSE;
  const std::vector<AccessibleItem> items = source_->AccessibleItems();
  // The last entry is the innermost (links come after their text).
  for (std::size_t i = items.size(); i-- > 0;) {
    // A hidden entry cannot be hit but keeps its place, so the ids of the others do not shift.
    if (items[i].states & accessible_state::kInvisible) continue;
    const RECT rc = source_->ToScreen(items[i].location);
    if (::PtInRect(&rc, at)) {
      SetI4(child, static_cast<long>(i + 1));
      return S_OK;
    }
  }
  // Within the client area but over no visible item, the point belongs to the window.
  SetI4(child, CHILDID_SELF);
  return S_OK;
}

STDMETHODIMP WindowAccessible::accDoDefaultAction(VARIANT child) {
  Target target;
  if (const HRESULT hr = Resolve(child, target); FAILED(hr)) return hr;
  if (target.item == nullptr || DefaultActionOf(*target.item).empty()) return DISP_E_MEMBERNOTFOUND;
  // A window disabled under a message box takes no clicks, nor this.
  if (!::IsWindowEnabled(hwnd_)) return E_FAIL;
  // The control comes from the list fetched in this call; a pointer kept from an earlier one might
  // no longer be valid.
  source_->DoDefaultAction(target.item->control);
  return S_OK;
}

// Clients cannot change names or values; the answer is the same before and after Disconnect.
STDMETHODIMP WindowAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
STDMETHODIMP WindowAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace kit
