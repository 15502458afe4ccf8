/*
 * Turns a window's accessible object into plain entries and prints an entry as one line of text.
 * ReadAccessible gets the object, then has Read query it once for the client area and once per
 * child number; Read asks for each property separately, so one that fails leaves only its own
 * field at the default. The entries hold copies, so they stay valid after the COM object is
 * released. FormatEntry works on such an entry alone and needs no COM.
 */
#include "tests/support/accessible_reader.h"

#include <oleacc.h>

#include "sys/handles.h"

namespace test {
namespace {

std::wstring RoleWord(long role) {
  // A role outside this list still prints, as "role " and its decimal number.
  switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return L"push button";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check button";
    case ROLE_SYSTEM_RADIOBUTTON: return L"radio button";
    case ROLE_SYSTEM_STATICTEXT: return L"static text";
    case ROLE_SYSTEM_TEXT: return L"editable text";
    case ROLE_SYSTEM_PROGRESSBAR: return L"progress bar";
    case ROLE_SYSTEM_LINK: return L"link";
    case ROLE_SYSTEM_DOCUMENT: return L"document";
    case ROLE_SYSTEM_GRAPHIC: return L"graphic";
    case ROLE_SYSTEM_CLIENT: return L"client";
    default: return L"role " + std::to_wstring(role);
  }
}

// Words come out in table order, not bit order, and flags outside the table are dropped: focusable
// plus focused gives "focused focusable".
std::wstring StateWords(long state) {
  const struct {
    long flag;
    const wchar_t* word;
  } words[] = {{STATE_SYSTEM_FOCUSED, L"focused"},     {STATE_SYSTEM_UNAVAILABLE, L"unavailable"},
               {STATE_SYSTEM_CHECKED, L"checked"},     {STATE_SYSTEM_INVISIBLE, L"invisible"},
               {STATE_SYSTEM_OFFSCREEN, L"offscreen"}, {STATE_SYSTEM_FOCUSABLE, L"focusable"},
               {STATE_SYSTEM_READONLY, L"read-only"}};
  std::wstring out;
  for (const auto& w : words) {
    if (state & w.flag) out += (out.empty() ? L"" : L" ") + std::wstring(w.word);
  }
  return out;
}

// Takes ownership: the BSTR is freed here, so the caller must not use it again. Null gives an
// empty string, and SysFreeString accepts null.
std::wstring TakeBstr(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return out;
}

AccessibleEntry Read(IAccessible* acc, long id) {
  AccessibleEntry entry;
  entry.id = id;
  VARIANT child;
  ::VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  VARIANT v;
  ::VariantInit(&v);
  // A role may also come back as a string; then the field stays empty. The variant is cleared
  // before reuse because it could own such a string.
  if (SUCCEEDED(acc->get_accRole(child, &v)) && v.vt == VT_I4) entry.role = RoleWord(v.lVal);
  ::VariantClear(&v);
  if (SUCCEEDED(acc->get_accState(child, &v)) && v.vt == VT_I4) entry.state = v.lVal;
  ::VariantClear(&v);
  entry.states = StateWords(entry.state);
  BSTR text = nullptr;
  // S_OK and not SUCCEEDED, because S_FALSE also counts as success but means there is no name.
  if (acc->get_accName(child, &text) == S_OK) entry.name = TakeBstr(text);
  text = nullptr;
  if (acc->get_accValue(child, &text) == S_OK) entry.value = TakeBstr(text);
  long x = 0, y = 0, w = 0, h = 0;
  // accLocation gives a width and height, RECT wants edges: x 10 and width 75 make right 85.
  if (SUCCEEDED(acc->accLocation(&x, &y, &w, &h, child))) entry.location = RECT{x, y, x + w, y + h};
  return entry;
}

}  // namespace

AccessibleReading ReadAccessible(HWND hwnd) {
  AccessibleReading reading;
  sys::ComPtr<IAccessible> acc;
  reading.hr = ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            acc.put_void());
  // No entries, with hr left for the caller to report.
  if (FAILED(reading.hr) || !acc) return reading;
  reading.entries.push_back(Read(acc.get(), CHILDID_SELF));
  long count = 0;
  if (FAILED(acc->get_accChildCount(&count))) return reading;
  // Child ids start at 1, as 0 is the object itself. Only direct children are read.
  for (long id = 1; id <= count; ++id) reading.entries.push_back(Read(acc.get(), id));
  return reading;
}

namespace {

// One line: breaks become spaces, and a long text (a document's) shows its
// start and its length.
std::wstring OneLine(const std::wstring& text) {
  constexpr std::size_t kShown = 40;
  std::wstring line = text.substr(0, kShown);
  for (wchar_t& c : line) {
    // The bar separates the fields in FormatEntry, so it may not appear inside one.
    if (c == L'\r' || c == L'\n' || c == L'|') c = L' ';
  }
  // The count is of the whole text: 41 characters show as the first 40 and "(41 characters)".
  if (text.size() > kShown) line += L"… (" + std::to_wstring(text.size()) + L" characters)";
  return line;
}

}  // namespace

std::wstring FormatEntry(const AccessibleEntry& e) {
  const RECT& r = e.location;
  return std::to_wstring(e.id) + L" | " + e.role + L" | " + e.states + L" | " + OneLine(e.name) + L" | " +
         OneLine(e.value) + L" | " +
         std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L"x" +
         std::to_wstring(r.bottom - r.top);
}

}  // namespace test
