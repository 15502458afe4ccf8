// Owners of the GDI and window handles the kit makes, on sys::UniqueResource.
#pragma once

#include <windows.h>

#include "sys/handles.h"

namespace kit {

struct MemoryDcTraits {  // from CreateCompatibleDC
  using Type = HDC;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::DeleteDC(h); }
};
struct WindowTraits {  // windows the kit creates and destroys itself
  using Type = HWND;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::DestroyWindow(h); }
};
struct RegionTraits {
  using Type = HRGN;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::DeleteObject(h); }
};

using UniqueMemoryDc = sys::UniqueResource<MemoryDcTraits>;
using UniqueWindow = sys::UniqueResource<WindowTraits>;
using UniqueRegion = sys::UniqueResource<RegionTraits>;

// The screen's DC, released when the scope ends.
class ScreenDc {
 public:
  ScreenDc() : dc_(::GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ::ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a DC for the length of a scope.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
  ~ScopedSelect() { ::SelectObject(dc_, old_); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace kit
