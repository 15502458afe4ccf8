// Reads a window's client area as a screen reader does: AccessibleObjectFromWindow
// (OBJID_CLIENT), then each child's role, state, name, value and location.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace test {

struct AccessibleEntry {
  long id = 0;          // 0: the client area itself, then 1..N
  std::wstring role;    // "push button", "check button", "static text", ...
  long state = 0;       // STATE_SYSTEM_* flags
  std::wstring states;  // the flags this installer sets, as words
  std::wstring name;
  std::wstring value;
  RECT location{};      // screen pixels
};

struct AccessibleReading {
  HRESULT hr = E_FAIL;  // of AccessibleObjectFromWindow
  std::vector<AccessibleEntry> entries;  // the client area first
};

// COM must be initialised on the calling thread.
AccessibleReading ReadAccessible(HWND hwnd);

// One line per entry: "id | role | states | name | value | x,y wxh"; a name
// or value longer than 40 characters shows its start and its length.
std::wstring FormatEntry(const AccessibleEntry& entry);

}  // namespace test
